/*
 * Simulates particles in one vector, driven by Simulate. Each step ages and moves the living
 * particles, removes the dead, then emits bursts and the steady rate through EmitOne. playing_
 * means there is something to simulate, emitting_ that new particles are produced, and paused_
 * freezes both; a stopped system therefore stays playing until its last particle dies. All random
 * values come from rng_, so the order and number of draws decide what a fixed seed produces.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace eng {

namespace {
// In world space; Simulate scales it by gravityModifier and turns it into local space when needed.
const Vec3 kGravity(0.0f, -9.81f, 0.0f);
}

float ParticleSystem::NextFloat() {
    // xorshift32: repeatable per system, independent of the global generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// A fixed range draws no random number, so giving it a spread shifts every later draw of the same
// seed.
float ParticleSystem::Draw(const MinMax& r) {
    return r.min == r.max ? r.min : r.min + (r.max - r.min) * NextFloat();
}

void ParticleSystem::Reseed() {
    std::uint32_t seed = useAutoRandomSeed ? Random::NextUInt() : randomSeed;
    // Xorshift never leaves 0, so a zero seed has to be replaced.
    rng_ = seed == 0 ? 0x9E3779B9u : seed;
}

// Resuming from pause keeps the clock, and a call while already emitting does nothing. After a
// Stop the clock restarts, but the generator is reseeded only if no particles are left.
void ParticleSystem::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    if (!playing_ || !emitting_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
        if (particles_.empty()) Reseed();
    }
    playing_ = true;
    emitting_ = true;
    Join();
}

void ParticleSystem::Join() {
    // When inactive only the flags are set; OnEnable then does the joining.
    if (isActiveAndEnabled()) AnimationSystem::Get(world()).AddParticleSystem(this);
}

void ParticleSystem::Prewarm() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    Join();
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) Clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped without drawing any random numbers.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    // A uniform height plus a uniform angle spreads directions evenly over the sphere. Height 0.6
    // gives a ring of radius 0.8. The max guards the root against rounding below zero.
    auto unit = [&] {
        float z = NextFloat() * 2.0f - 1.0f;
        float a = NextFloat() * 2.0f * Mathf::PI;
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vec3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape) {
        case ParticleSystemShapeType::Point:
            dir = unit();
            break;
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere:
            dir = unit();
            if (shape == ParticleSystemShapeType::Hemisphere) dir.z = std::abs(dir.z);
            // The cube root fills the volume evenly: half the radius holds an eighth of the
            // volume, and a draw of 0.125 lands exactly there.
            pos = dir * shapeRadius * std::cbrt(NextFloat());
            break;
        case ParticleSystemShapeType::Cone: {
            float a = NextFloat() * 2.0f * Mathf::PI;
            // The square root fills the disc evenly instead of crowding its centre.
            float r = std::sqrt(NextFloat());
            Vec3 radial(std::cos(a) * r, std::sin(a) * r, 0.0f);
            pos = radial * shapeRadius;
            // The tilt grows with distance from the axis: the centre goes straight along z, the
            // rim leans by the full shapeAngle. The clamp stays below 90 degrees, where the
            // tangent blows up.
            float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            dir = glm::normalize(Vec3(radial.x * spread, radial.y * spread, 1.0f));
            break;
        }
        case ParticleSystemShapeType::Box:
            pos = (Vec3(NextFloat(), NextFloat(), NextFloat()) - 0.5f) * shapeBox;
            break;
        case ParticleSystemShapeType::Circle: {
            float a = NextFloat() * 2.0f * Mathf::PI;
            dir = Vec3(std::cos(a), std::sin(a), 0.0f);
            pos = dir * shapeRadius * std::sqrt(NextFloat());
            break;
        }
    }
    Vec3 velocity = dir * Draw(startSpeed);
    // World particles are placed once, at birth, so moving the emitter later leaves them behind;
    // local ones follow it.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = transform().TransformPoint(pos);
        velocity = transform().TransformDirection(velocity);
    }
    p.position = pos;
    p.velocity = velocity;
    // The floor keeps the division in ParticleAge away from zero.
    p.startLifetime = std::max(Draw(startLifetime), 0.0001f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Draw(startSize);
    p.startColor = glm::mix(startColor, startColor2, NextFloat());
    p.randomSeed = rng_;
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
    // Sets playing_ but not emitting_, so a manual emit on a stopped system is simulated without
    // starting the steady rate.
    if (!particles_.empty() && !playing_) {
        playing_ = true;
        Join();
    }
}

void ParticleSystem::Simulate(float t, bool restart) {
    if (restart) {
        Clear();
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
        Reseed();
        playing_ = emitting_ = true;
    }
    if (!playing_ || paused_) return;
    float dt = t * simulationSpeed;
    // Age and move the living particles first, so new ones start fresh.
    Vec3 g = kGravity * gravityModifier;
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        g = transform().InverseTransformDirection(g);
    // Exponential decay does not depend on the step size: with drag 1, one second keeps about 0.37
    // of the speed, in one step or in sixty.
    const float keep = drag > 0.0f ? std::exp(-drag * dt) : 1.0f;
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity is updated first, and the position then moves with the new value.
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Keeps the order of the survivors, which is what holds the list oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (emitting_) {
        float from = time_;
        float to = time_ + dt;
        for (const auto& b : bursts) {
            // Bursts re-arm on every loop of the duration.
            float at = b.time;
            while (at <= to) {
                // When looping, a burst exactly at the end of the step is left to the next one.
                // With duration 5 and a step from 4.9 to 5.1, a burst at 0 fires for 5.0, and the
                // clock then wraps to about 0.1.
                if (at >= from && (at < to || (!loop && at <= duration)))
                    for (int i = 0; i < b.count; ++i)
                        EmitOne();
                // A zero duration would never advance the burst time, so the loop has to end here.
                if (!loop || duration <= 0.0f) break;
                at += duration;
            }
        }
        // Without looping only the part inside the duration counts: a step from 4.9 to 5.1 with
        // duration 5 emits for 0.1 seconds.
        float emitTime = loop ? dt : std::max(0.0f, std::min(to, duration) - from);
        // Fractions carry over to later steps: rate 10 over 0.25 seconds gives 2.5, so two
        // particles now and 0.5 kept.
        emitAccumulator_ += rateOverTime * emitTime;
        while (emitAccumulator_ >= 1.0f) {
            emitAccumulator_ -= 1.0f;
            EmitOne();
        }
        time_ = to;
        if (duration > 0.0f && time_ >= duration) {
            if (loop)
                time_ = std::fmod(time_, duration);
            else
                emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // A non-empty vector is never resized, so entries past the returned count keep their old
    // contents.
    if (out.empty()) out.resize(particles_.size());
    int n = static_cast<int>(std::min(out.size(), particles_.size()));
    std::copy_n(particles_.begin(), n, out.begin());
    return n;
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    int n = count < 0 ? static_cast<int>(in.size()) : std::min(count, static_cast<int>(in.size()));
    n = std::min(n, maxParticles);
    particles_.assign(in.begin(), in.begin() + n);
    // Particles handed in without remaining life are dropped at once rather than at the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

int ParticleSystem::GetCustomParticleData(std::vector<Vec4>& out,
                                          ParticleSystemCustomData stream) const {
    // Entries line up by index with particles(), and that match holds only until particles are
    // removed or replaced.
    out.resize(particles_.size());
    for (std::size_t i = 0; i < particles_.size(); ++i)
        out[i] = stream == ParticleSystemCustomData::Custom1 ? particles_[i].custom1
                                                             : particles_[i].custom2;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetCustomParticleData(const std::vector<Vec4>& in,
                                           ParticleSystemCustomData stream) {
    // Surplus input is ignored, and particles beyond the input keep their data.
    std::size_t n = std::min(in.size(), particles_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (stream == ParticleSystemCustomData::Custom1)
            particles_[i].custom1 = in[i];
        else
            particles_[i].custom2 = in[i];
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World
               ? p.position
               : transform().TransformPoint(p.position);
}

Vec3 ParticleSystem::WorldVelocity(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World
               ? p.velocity
               : transform().TransformDirection(p.velocity);
}

namespace {
float ParticleAge(const Particle& p) {
    // The clamp matters for particles written through SetParticles, whose remaining life may
    // exceed their start life.
    return std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
}
}  // namespace

Color ParticleSystem::ColorOf(const Particle& p) const {
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return p.startColor;
    const float age = ParticleAge(p);
    if (age <= keys.front().time) return p.startColor * keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ParticleColorKey& a = keys[i - 1];
        const ParticleColorKey& b = keys[i];
        // Finds the first key at or after the age. With keys at 0.2 and 0.6, age 0.3 blends a
        // quarter of the way; before the first or after the last key that key's colour holds.
        if (age > b.time) continue;
        const float span = b.time - a.time;
        const float t = span > 0.0f ? (age - a.time) / span : 1.0f;
        return p.startColor * glm::mix(a.color, b.color, t);
    }
    return p.startColor * keys.back().color;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (sizeOverLifetime.length() == 0) return p.startSize;
    return p.startSize * sizeOverLifetime.Evaluate(ParticleAge(p));
}

void ParticleSystem::OnEnable() {
    // A system that was playing when disabled kept its particles and clock, so it only rejoins the
    // step instead of starting over.
    if (playOnAwake && !playing_)
        Play();
    else if (playing_)
        AnimationSystem::Get(world()).AddParticleSystem(this);
}

void ParticleSystem::OnDisable() {
    if (auto* s = world().GetSystem<AnimationSystem>()) s->RemoveParticleSystem(this);
}

}  // namespace eng
