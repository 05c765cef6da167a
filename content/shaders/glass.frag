#version 300 es
// Glass that reads on any background: a tinted body, a deeper-tinted bevel where one looks through
// more of it, a bright edge line, Fresnel reflection of the sky, a sharp glint, and cracks as it wears.
precision highp float;

in vec3 v_normal;
in vec2 v_uv;
in vec4 v_lightPos;
in vec3 v_world;
in vec3 v_crack;
in vec3 v_box;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_ambient;
uniform vec3 u_ambientGround;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_cameraPosition;
uniform float u_specular;
uniform float u_glossiness;
uniform float u_rim;
uniform float u_crack;
uniform float u_exposure;
uniform vec3 u_grade;

out vec4 fragColor;

vec3 Tone(vec3 c) {
    c *= u_exposure;
    const float knee = 0.85;
    vec3 over = max(c - knee, 0.0);
    return (min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)))) * u_grade;
}

// Layer `top` (colour, alpha) over `base`, both straight (not premultiplied) alpha.
vec4 Over(vec4 top, vec4 base) {
    float a = top.a + base.a * (1.0 - top.a);
    vec3 c = (top.rgb * top.a + base.rgb * base.a * (1.0 - top.a)) / max(a, 1e-4);
    return vec4(c, a);
}

vec3 Hash3(vec3 p) {
    p = vec3(dot(p, vec3(127.1, 311.7, 74.7)), dot(p, vec3(269.5, 183.3, 246.1)),
             dot(p, vec3(113.5, 271.9, 124.6)));
    return fract(sin(p) * 43758.5453);
}

// Distance to the nearest wall between cells of a jittered 3D grid: the crack network. Taken in the
// object's space, so every face shows it and the cracks run on across the edges.
float CrackDistance(vec3 p) {
    vec3 cell = floor(p), f = fract(p);
    float d1 = 8.0, d2 = 8.0;
    for (int z = -1; z <= 1; ++z)
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) {
                vec3 o = vec3(float(x), float(y), float(z));
                vec3 r = o + Hash3(cell + o) - f;
                float d = dot(r, r);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                } else if (d < d2) {
                    d2 = d;
                }
            }
    return (sqrt(d2) - sqrt(d1)) / 2.5;
}

// How far a point of the surface is from the middle of its face (0 there, 0.5 at the middle of an
// edge), alike on every face of the unit box and continuous round its edges.
float FromFaceMiddle(vec3 box) {
    vec3 a = min(abs(box), vec3(1.0));
    float m = max(a.x, max(a.y, a.z));
    return sqrt(max(dot(a, a) - m * m, 0.0)) * 0.5;
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 v = normalize(u_cameraPosition - v_world);
    float nDotV = abs(dot(n, v));
    vec3 ambient = mix(u_ambientGround, u_ambient, 0.5 + 0.5 * n.y);
    float diffuse = max(dot(n, u_toLight), 0.0);
    vec4 tint = u_color * texture(u_mainTex, v_uv);
    vec3 lit = ambient + u_lightColor * diffuse;

    // Body: the tint lit, more opaque at grazing angles (Fresnel) where it mirrors the sky.
    float fresnel = pow(1.0 - nDotV, 3.0);
    vec3 body = tint.rgb * (lit * 0.9 + 0.2) + fresnel * u_rim * (u_ambient * 1.2 + 0.15);
    vec4 layer = vec4(body, clamp(tint.a + fresnel * 0.45 * u_rim, 0.0, 1.0));

    // Bevel: the frame of each face, darker and more saturated (seen through the thickness).
    vec2 e = min(v_uv, 1.0 - v_uv);
    float bevel = 1.0 - smoothstep(0.05, 0.13, min(e.x, e.y));
    vec3 deep = tint.rgb * tint.rgb * lit * 0.7;
    layer = Over(vec4(deep, bevel * 0.75), layer);

    // A bright line right on the edges, about two pixels wide whatever the size on screen.
    vec2 px = e / max(fwidth(v_uv), vec2(1e-5));
    float line = 1.0 - smoothstep(0.6, 2.2, min(px.x, px.y));
    layer = Over(vec4(mix(tint.rgb, vec3(1.0), 0.7) * (lit * 0.6 + 0.55), line * 0.9), layer);

    // Cracks spread as the glass wears: more of the network shows, with a white rim to each crack.
    if (u_crack > 0.0) {
        float d = CrackDistance(v_crack);
        // About two pixels wide on screen (at least a hair of the pane), so a small pane still shows them.
        float width = fwidth(d) * 2.6 + 0.006;
        // Out from the middle of each face, past the corners (0.71) once the last hit is near.
        float spread = 0.15 + 0.7 * u_crack;
        float reach = 1.0 - smoothstep(spread - 0.12, spread, FromFaceMiddle(v_box));
        float crack = (1.0 - smoothstep(0.0, width, d)) * reach;
        // A frosted halo along each crack, then the bright line itself.
        float halo = (1.0 - smoothstep(width, width * 3.5, d)) * reach;
        layer = Over(vec4(vec3(0.9) * (lit + 0.3), halo * 0.3), layer);
        layer = Over(vec4(vec3(1.0) * (lit + 0.45), crack), layer);
    }

    // The glint: a tight highlight of the key light.
    float power = exp2(2.0 + 9.0 * u_glossiness);
    float glint = pow(max(dot(n, normalize(u_toLight + v)), 0.0), power) * u_specular;
    layer = Over(vec4(u_lightColor + 0.2, clamp(glint, 0.0, 1.0)), layer);

    fragColor = vec4(Tone(layer.rgb), layer.a);
}
