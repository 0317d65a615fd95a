/*
 * Holds the GLSL text that GLRenderer builds into its four programs. The shadow pair writes the
 * depth map that the mesh pair samples while lighting; the billboard and UI pairs only place and
 * blend colours given per vertex. Attribute locations must match the vertex layouts in
 * GLRenderer.cpp and uniform names the strings looked up there, as the C++ compiler checks
 * neither.
 */
#pragma once
// GLSL bodies of the built-in shaders (the #version preamble is added by
// GLProgram for desktop GL 3.3 core or GLES 3.0). Only features both offer.

namespace eng::glsl {

// Mesh shading: uMode 0 lit, 1 unlit, 2 card preview (lit, clipped to a
// screen rectangle, optional greyscale).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    vShadow = uShadowViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// ShadowFactor maps the light's clip space from -1..1 to 0..1 and treats points outside the map as
// lit. The bias grows from 0.0015 on faces turned to the light to 0.0055 edge-on, where
// self-shadowing is worst. At strength 0.6 a full shadow leaves 0.4 of the diffuse and specular
// light; ambient is not dimmed. Unlit meshes skip lighting but still get greyscale and alpha.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform int uMode;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform float uGloss;
uniform float uGreyscale;
uniform vec4 uClip;
uniform vec2 uScreen;
uniform float uAlpha;
out vec4 fragColor;

float ShadowFactor(vec3 n) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
    float bias = 0.0015 + 0.004 * slope;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    // Nine bilinear comparison taps (each already blends four texels).
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, p.z - bias));
        }
    }
    lit /= 9.0;
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    if (uMode == 2) {
        vec2 s = gl_FragCoord.xy / uScreen;
        if (s.x < uClip.x || s.y < uClip.y || s.x > uClip.z || s.y > uClip.w) discard;
    }
    vec4 albedo = texture(uTexture, vUv) * vColor * uColor;
    vec3 rgb = albedo.rgb;
    if (uMode != 1) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        float shadow = ShadowFactor(n);
        vec3 view = normalize(uEye - vWorld);
        vec3 halfway = normalize(view - uLightDirection);
        float specular = pow(max(dot(n, halfway), 0.0), 48.0) * uGloss * shadow;
        // A little light from below the horizon keeps shaded sides readable.
        float bounce = 0.15 * max(-n.y, 0.0);
        rgb = albedo.rgb * (uAmbient * (1.0 + bounce) + uLightColor * diffuse * shadow) +
              uLightColor * specular;
    }
    if (uGreyscale > 0.0) {
        float grey = dot(rgb, vec3(0.299, 0.587, 0.114));
        rgb = mix(rgb, vec3(grey), clamp(uGreyscale, 0.0, 1.0));
    }
    fragColor = vec4(rgb, albedo.a * uAlpha);
}
)";

// Takes a single matrix, multiplied on the CPU, since only depth is needed.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

// The colour goes nowhere, as the shadow framebuffer has no colour target; depth is written
// without the shader's help.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Billboards: a quad per particle, expanded on the CPU; aCorner runs -1..1
// across it, and the disc (or streak) fades from its centre to the rim.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Works on the squared distance from the centre, so no root is needed. Halfway out r2 is 0.25 and
// alpha drops to 0.75 of its value; the quad's corners lie beyond 1 and are discarded.
inline constexpr const char* kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 >= 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r2));
}
)";

// Converts pixels to clip space: on a screen 800 wide, x of 0, 400 and 800 become -1, 0 and 1. As
// y is not flipped, 0 is the bottom edge, as in glScissor.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// In coverage mode only the texture's alpha counts and the colour comes from the vertex; otherwise
// the two are multiplied.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.a) : t * vColor;
}
)";

}  // namespace eng::glsl
