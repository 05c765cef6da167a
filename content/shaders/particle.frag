#version 300 es
precision highp float;

in vec2 v_uv;
in vec4 v_color;

uniform vec4 u_tintColor;
uniform sampler2D u_mainTex;

out vec4 fragColor;

void main() {
    fragColor = u_tintColor * v_color * texture(u_mainTex, v_uv);
}
