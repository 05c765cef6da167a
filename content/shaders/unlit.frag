#version 300 es
precision highp float;

in vec2 v_uv;

uniform vec4 u_color;
uniform sampler2D u_mainTex;

out vec4 fragColor;

void main() {
    fragColor = u_color * texture(u_mainTex, v_uv);
}
