#pragma once
// How a surface is shaded: the shader kind, a colour, a main texture with
// offset and scale (the belt scrolls the offset), and named properties
// (floats, colours/vectors, textures) that shaders read. "_Color" is the
// colour and the texture property named mainTexturePropertyName ("_MainTex"
// by default) is the main texture, whichever way they are set. Materials are
// values: MeshRenderer shares one or copies it for a per-renderer instance.
//
// Properties the built-in shaders read:
//   Lit, Unlit    _Color, main texture and its offset/scale
//   Lit           "_Glossiness" (0..1, specular highlight strength)
//   CardPreview   as Lit, plus "Greyscale" (1 = no colour) and the vectors
//                 "MinBound"/"MaxBound": a screen rectangle in 0..1 coordinates
//                 outside which nothing is drawn (either corner order works)

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/Texture.h"

namespace eng {

enum class ShaderKind { Lit, Unlit, CardPreview };

enum class RenderQueue { Opaque, Transparent };

class Material {
  public:
    static constexpr const char* kColorProperty = "_Color";
    static constexpr const char* kMainTextureProperty = "_MainTex";

    Material() = default;
    explicit Material(ShaderKind shader, std::string name = "")
        : shader(shader), name(std::move(name)) {}

    ShaderKind shader = ShaderKind::Lit;
    std::string name;
    RenderQueue queue = RenderQueue::Opaque;
    // The texture property that means "the main texture" for this material.
    std::string mainTexturePropertyName = kMainTextureProperty;

    Color color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0.0f};
    Vec2 mainTextureScale{1.0f};

    void SetFloat(const std::string& property, float value);
    // The value, or `fallback` when the property was never set.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property, Color fallback = Color(0.0f)) const;
    void SetVector(const std::string& property, Vec4 value) { SetColor(property, value); }
    Vec4 GetVector(const std::string& property, Vec4 fallback = Vec4(0.0f)) const {
        return GetColor(property, fallback);
    }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // The texture the shader samples: the main texture, or white.
    const std::shared_ptr<Texture>& textureOrWhite() const;
    // Bumped by every change made through the setters (renderers cache
    // uniform state per material version).
    std::uint32_t version() const { return version_; }

  private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::uint32_t version_ = 1;
};

}  // namespace eng
