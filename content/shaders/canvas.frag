#version 300 es
precision mediump float;

uniform sampler2D u_mainTex;

in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

void main() {
    o_color = texture(u_mainTex, v_uv) * v_color;
}
