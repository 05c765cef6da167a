#version 300 es
// Hemisphere ambient, a key light with a highlight and its soft shadow, a rim, then the tone curve.
precision highp float;
precision highp sampler2DShadow;

in vec3 v_normal;
in vec2 v_uv;
in vec4 v_lightPos;
in vec3 v_world;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec4 u_emissionColor;
uniform sampler2D u_emissionMap;
uniform vec3 u_ambient;       // from the sky, on what faces up
uniform vec3 u_ambientGround; // from the ground, on what faces down
uniform vec3 u_toLight;       // unit vector towards the light
uniform vec3 u_lightColor;    // colour times intensity
uniform vec3 u_cameraPosition;
uniform float u_specular;
uniform float u_glossiness;
uniform float u_rim;
uniform float u_exposure;
uniform vec3 u_grade;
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
        // 3 x 3 comparisons 1.5 texels apart, each bilinear: a soft edge about six texels wide.
        lit = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * 1.5 * u_shadowTexel, ref));
        lit /= 9.0;
    } else {
        lit = texture(u_shadowMap, vec3(p.xy, ref));
    }
    return mix(1.0, lit, u_shadowStrength);
}

// Linear up to the knee, then a shoulder towards white: authored mid-tones keep their colour while
// highlights and a raised exposure never clip hard.
vec3 Tone(vec3 c) {
    c *= u_exposure;
    const float knee = 0.85;
    vec3 over = max(c - knee, 0.0);
    return (min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)))) * u_grade;
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 v = normalize(u_cameraPosition - v_world);
    float nDotL = dot(n, u_toLight);
    float shade = Lightness(nDotL);
    float diffuse = max(nDotL, 0.0) * shade;
    vec4 albedo = u_color * texture(u_mainTex, v_uv);
    vec3 emission = u_emissionColor.rgb * texture(u_emissionMap, v_uv).rgb;
    vec3 ambient = mix(u_ambientGround, u_ambient, 0.5 + 0.5 * n.y);
    // Blinn-Phong with its normalisation, so a tighter highlight is also a brighter one.
    float power = exp2(2.0 + 9.0 * u_glossiness);
    float highlight = pow(max(dot(n, normalize(u_toLight + v)), 0.0), power) * (power + 8.0) / 32.0;
    vec3 specular = u_lightColor * (u_specular * highlight * diffuse);
    // The rim takes the sky's and the light's colour, lifting silhouettes off a background of their tone.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * u_rim;
    vec3 rimLight = rim * (u_ambient + u_lightColor * 0.5) * (0.4 + 0.6 * shade);
    vec3 rgb = albedo.rgb * (ambient + u_lightColor * diffuse) + specular + rimLight * albedo.rgb * 1.5 + emission;
    fragColor = vec4(Tone(rgb), albedo.a);
}
