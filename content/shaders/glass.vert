#version 300 es
// Instanced glass: as lit.vert (the same attributes and instance layout).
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
// The crack network's space: the object's own, in world units (so cracks wrap round every face at
// one size, whatever the view), and the point within the unit box (for how far they have spread).
out vec3 v_crack;
out vec3 v_box;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    mat3 normalMatrix = mat3(a_normal0, a_normal1, a_normal2);
    vec4 world = model * vec4(a_position, 1.0);
    v_normal = normalMatrix * a_normal;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_lightPos = u_lightViewProjection * world;
    v_world = world.xyz;
    vec3 scale = vec3(length(a_model0.xyz), length(a_model1.xyz), length(a_model2.xyz));
    // Each pane its own pattern, from the unit of space it stands in.
    v_crack = a_position * scale * 2.5 + floor(a_model3.xyz + 0.5) * 3.7;
    v_box = a_position * 2.0;
    gl_Position = u_viewProjection * world;
}
