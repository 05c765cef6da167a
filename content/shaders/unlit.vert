#version 300 es
// Instanced mesh drawing without lighting.
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;

uniform mat4 u_viewProjection;
uniform vec4 u_mainTexST;

out vec2 v_uv;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    gl_Position = u_viewProjection * model * vec4(a_position, 1.0);
}
