#version 300 es
// A vertical three-colour sky: top, horizon and bottom, blended by the height of the view direction.
precision highp float;

in vec2 v_ndc;

uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 u_skyColor1;
uniform vec4 u_skyColor2;
uniform vec4 u_skyColor3;
uniform float u_exponent1;
uniform float u_exponent2;
uniform float u_intensity;
uniform float u_exposure;
uniform vec3 u_grade;

out vec4 fragColor;

// Authored colours show as they are; only the ambiance's exposure and grade apply (no shoulder:
// nothing here is brighter than its colour).
vec3 Tone(vec3 c) {
    return min(c * u_exposure, vec3(1.0)) * u_grade;
}

void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPosition);
    float y = dir.y;
    vec4 c = y >= 0.0 ? mix(u_skyColor2, u_skyColor1, pow(y, u_exponent1))
                      : mix(u_skyColor2, u_skyColor3, pow(-y, u_exponent2));
    fragColor = vec4(Tone(c.rgb * u_intensity), 1.0);
}
