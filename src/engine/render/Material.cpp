/*
 * Keeps named shader properties in three maps, for floats, vectors and textures, and sends two
 * special names to the plain fields `color` and `mainTexture` instead. Setters and getters apply
 * the same name test, so a value is read back from where it was written. Each setter also raises
 * version_, while writing the public fields directly does not.
 */
#include "engine/render/Material.h"

namespace eng {

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    // Uses find rather than [], so reading an unset property does not add it and HasProperty stays
    // truthful.
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    ++version_;
    if (property == kColorProperty) {
        color = value;
        return;
    }
    vectors_[property] = value;
}

Color Material::GetColor(const std::string& property, Color fallback) const {
    if (property == kColorProperty) return color;
    auto it = vectors_.find(property);
    return it == vectors_.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    ++version_;
    // Compares with the name in use now; renaming the main texture property later moves no texture
    // already stored.
    if (property == mainTexturePropertyName) {
        mainTexture = std::move(texture);
        return;
    }
    textures_[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (property == mainTexturePropertyName) return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // These two names count as present even while mainTexture is null.
    if (property == kColorProperty || property == mainTexturePropertyName) return true;
    return floats_.contains(property) || vectors_.contains(property) ||
           textures_.contains(property);
}

const std::shared_ptr<Texture>& Material::textureOrWhite() const {
    return mainTexture ? mainTexture : Texture::White();
}

}  // namespace eng
