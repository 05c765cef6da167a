#version 300 es
// Directional light and ambient, colour times texture plus emission, with the light's shadow map.
precision highp float;
precision highp sampler2DShadow;

in vec3 v_normal;
in vec2 v_uv;
in vec4 v_lightPos;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec4 u_emissionColor;
uniform sampler2D u_emissionMap;
uniform vec3 u_ambient;
uniform vec3 u_toLight;    // unit vector towards the light
uniform vec3 u_lightColor; // colour times intensity
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength; // 0 when this draw takes no shadows
uniform float u_shadowTexel;
uniform float u_softShadows;

out vec4 fragColor;

float Lightness(float nDotL) {
    if (u_shadowStrength <= 0.0)
        return 1.0;
    vec3 p = v_lightPos.xyz / v_lightPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Surfaces at a grazing angle to the light need a larger bias against self-shadowing.
    float bias = mix(0.0015, 0.0004, clamp(nDotL, 0.0, 1.0));
    float ref = p.z - bias;
    float lit;
    if (u_softShadows > 0.5) {
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, ref));
        lit /= 9.0;
    } else {
        lit = texture(u_shadowMap, vec3(p.xy, ref));
    }
    return mix(1.0, lit, u_shadowStrength);
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    float nDotL = dot(n, u_toLight);
    float diffuse = max(nDotL, 0.0) * Lightness(nDotL);
    vec4 albedo = u_color * texture(u_mainTex, v_uv);
    vec3 emission = u_emissionColor.rgb * texture(u_emissionMap, v_uv).rgb;
    vec3 rgb = albedo.rgb * (u_ambient + u_lightColor * diffuse) + emission;
    fragColor = vec4(rgb, albedo.a);
}
