#version 300 es
// Instanced mesh drawing: each instance brings its world matrix and its normal matrix.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;

uniform mat4 u_viewProjection;
uniform mat4 u_lightViewProjection;
uniform vec4 u_mainTexST; // scale in xy, offset in zw

out vec3 v_normal;
out vec2 v_uv;
out vec4 v_lightPos;
out vec3 v_world;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    mat3 normalMatrix = mat3(a_normal0, a_normal1, a_normal2);
    vec4 world = model * vec4(a_position, 1.0);
    v_normal = normalMatrix * a_normal;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_lightPos = u_lightViewProjection * world;
    v_world = world.xyz;
    gl_Position = u_viewProjection * world;
}
