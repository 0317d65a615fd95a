#pragma once
// Easing formulas between two values at a progress 0..1: Hermite (smooth
// step), Sinerp (ease out), Coserp (ease in) and Berp (a springy overshoot
// that settles on the end). Vector forms apply the float form per component.

#include "engine/math/MathTypes.h"

namespace runmat {

class Mathfx {
  public:
    static float Hermite(float start, float end, float value);
    static float Sinerp(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    static float Berp(float start, float end, float value);

    template <class V>
    static V Hermite(V s, V e, float v) {
        return Apply(s, e, v, [](float a, float b, float t) { return Hermite(a, b, t); });
    }
    template <class V>
    static V Sinerp(V s, V e, float v) {
        return Apply(s, e, v, [](float a, float b, float t) { return Sinerp(a, b, t); });
    }
    template <class V>
    static V Coserp(V s, V e, float v) {
        return Apply(s, e, v, [](float a, float b, float t) { return Coserp(a, b, t); });
    }
    template <class V>
    static V Berp(V s, V e, float v) {
        return Apply(s, e, v, [](float a, float b, float t) { return Berp(a, b, t); });
    }

  private:
    template <class V, class F>
    static V Apply(V s, V e, float v, F f) {
        V out;
        for (int i = 0; i < V::length(); ++i)
            out[i] = f(s[i], e[i], v);
        return out;
    }
};

}  // namespace runmat
