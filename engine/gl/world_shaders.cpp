/*
 * GLSL source for four vertex and fragment pairs: instanced meshes, the same meshes drawn for
 * depth from the light, a sky triangle and camera-facing particles. Each pair is joined by name,
 * so an out variable in a vertex body must keep the name and type of the in variable in its
 * fragment body. When shadows are on, the depth pair has to be drawn first, since the mesh
 * fragment compares its own light-space depth with the shadow map. The sky pair reads no
 * attributes: gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover the
 * screen at the far depth.
 */
#include "engine/gl/world_shaders.h"

namespace engine::shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aSurface;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec3 vSurface;
out vec3 vLocal;
out vec3 vHalf;
out vec3 vPattern;
out vec4 vShadow;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vWorld = world.xyz;
    vColor = aColor;
    vSurface = aSurface;
    vec3 scale = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
    vLocal = aPosition * scale;
    vHalf = 0.5 * scale;
    vPattern = mat3(aModel0.xyz, aModel1.xyz, aModel2.xyz) * aPosition;  // moves and turns with the object
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Wrapped diffuse from the sun, darkened where the shadow map says the sun is
// hidden (four taps, each filtered over 2x2 texels: soft edges), a sky-to-ground ambient, a
// highlight as strong as the surface's gloss, darker edges on boxes, a faint
// rim, and distance fog into the horizon's colour.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec3 vSurface;
in vec3 vLocal;
in vec3 vHalf;
in vec3 vPattern;
in vec4 vShadow;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFog;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
out vec4 fragColor;

// A chequer of squares `side` across on the shape's face, filtered over the pixel's footprint (a box filter of
// the pattern's integral), so that far away it fades to grey instead of crawling: 0 on a light square, 1 on a
// dark one.
float Chequer(float side) {
    vec2 p = (vHalf.y < vHalf.z ? vLocal.xz + vHalf.xz : vLocal.xy + vHalf.xy) / side;
    vec2 w = max(abs(dFdx(p)) + abs(dFdy(p)), vec2(1e-3));
    vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
    return 0.5 - 0.5 * i.x * i.y;
}

float Sunlit(vec3 n) {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float depth = p.z - (0.0012 + 0.003 * slope);
    vec2 d = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), depth));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), depth));
    sum += texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), depth));
    sum += texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), depth));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float facing = dot(n, toLight);
    float sunward = smoothstep(-0.05, 0.15, facing);
    float sunlit = Sunlit(n);
    float lit = sunlit * sunward;
    float wrapped = clamp((facing + 0.35) / 1.35, 0.0, 1.0);
    float sky = n.y * 0.5 + 0.5;
    vec3 ambient = mix(vec3(0.36, 0.34, 0.38), vec3(0.52, 0.56, 0.62), sky);
    // A cast shadow hides some of the sky as well: about half the light is gone under the car, so its shadow
    // still reads on the palest road (lit and shaded at about 2:1).
    ambient *= mix(1.0, mix(0.62, 1.0, sunlit), sunward);
    vec3 sun = vec3(0.56, 0.53, 0.48) * wrapped * mix(0.28, 1.0, lit);
    vec3 colour = vColor.rgb * (ambient + sun);

    vec3 toEye = normalize(uCameraPosition - vWorld);
    float gloss = vSurface.x;
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), mix(12.0, 90.0, gloss));
    colour += vec3(1.0, 0.97, 0.9) * highlight * (0.06 + 0.7 * gloss) * lit;

    if (vSurface.z > 0.5) {
        vec3 d = vHalf - abs(vLocal);
        float lo = min(d.x, min(d.y, d.z));
        float edge = d.x + d.y + d.z - lo - max(d.x, max(d.y, d.z));
        colour *= mix(0.7, 1.0, smoothstep(0.0, 0.07, edge));
    }
    colour = mix(colour, vColor.rgb * 1.1 + 0.08, vSurface.y);
    // The colour-blind mode's stripes (a material's pattern rides in the colour's alpha, which an
    // opaque surface does not need): diagonal bands, dark on a light colour and light on a dark one.
    if (vColor.a > 1.5 && vColor.a < 2.5) {
        float band = step(0.5, fract(dot(vPattern, vec3(1.0, 1.0, 0.6)) * 2.2));
        float light = dot(vColor.rgb, vec3(0.299, 0.587, 0.114));
        colour = mix(colour, light > 0.45 ? colour * 0.3 : mix(colour, vec3(1.0), 0.75), band);
    }
    // A chequer (the start line, the finish banner) rides in the alpha too: 3 plus the squares' side.
    if (vColor.a > 2.5) colour = mix(colour, colour * 0.14, Chequer(vColor.a - 3.0));
    colour += pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0) * 0.1;
    float fog = smoothstep(uFog.x, uFog.y, distance(uCameraPosition, vWorld));
    fragColor = vec4(mix(colour, uFogColor.rgb, fog), 1.0);
}
)";

// Must place a vertex just as kMeshVertex does for vShadow, with the same uLightViewProjection, or
// surfaces would be compared with depths from another place. Locations 0 and 2 to 5 match the mesh
// body's, so the same vertex and instance buffers can feed both. The two depths still differ a
// little through rounding and the map's finite texels, so Sunlit subtracts a bias first: 0.0012 on
// a face turned straight to the sun, rising to 0.0042 on one edge-on or turned away.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The white output carries no information. The depth that Sunlit tests comes from gl_Position
// through the ordinary depth write, so a discard or a gl_FragDepth added here would change the
// shapes of the shadows.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the screen; each pixel's view ray picks its sky colour.
const char* const kSkyVertex = R"(
out vec2 vScreen;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vScreen = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// From the theme's background at the horizon to a deeper zenith above, a
// haze band just over the horizon and a soft glow around the sun.
const char* const kSkyFragment = R"(
in vec2 vScreen;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(uForward + uRight * vScreen.x * uTanHalf.x + uUp * vScreen.y * uTanHalf.y);
    float up = ray.y;
    vec3 colour = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, up));
    colour = mix(colour, uHorizon * 1.06 + 0.04, exp(-abs(up) * 18.0) * 0.6);
    float sun = max(dot(ray, uSun), 0.0);
    colour += vec3(1.0, 0.95, 0.8) * (pow(sun, 64.0) * 0.35 + pow(sun, 6.0) * 0.06);
    fragColor = vec4(colour, 1.0);
}
)";

// Camera-facing sprites of the particles and the effects' sparks: a soft round dot, lighter at its centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
    vCorner = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The vertex body doubles aCorner, so a quad with corners at 0.5 reaches 1 at its sides, and r = 1
// is the circle that touches them. Opacity stays full up to about r = 0.833 and then falls to
// nothing at 1: r = 0.9 gives 0.6. The discard keeps the quad's corners from writing colour or
// depth. The colour is not multiplied by the alpha, so blending has to weight it by source alpha.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = clamp((1.0 - r) * 6.0, 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * (1.1 - 0.3 * r), vColor.a * a);
}
)";

}  // namespace engine::shaders
