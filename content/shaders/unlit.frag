#version 300 es
precision highp float;

in vec2 v_uv;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform float u_exposure;
uniform vec3 u_grade;

out vec4 fragColor;

// Authored colours show as they are; only the ambiance's exposure and grade apply (no shoulder:
// nothing here is brighter than its colour).
vec3 Tone(vec3 c) {
    return min(c * u_exposure, vec3(1.0)) * u_grade;
}

void main() {
    vec4 c = u_color * texture(u_mainTex, v_uv);
    fragColor = vec4(Tone(c.rgb), c.a);
}
