/*
 * Runs a particle emitter as a list of ages, one float per live particle. Play, Stop and Pause
 * only switch the playing, emitting and paused flags and reset the clock; Step does the work,
 * called each frame by Update or in small slices by Simulate. A step first ages and retires
 * particles, then spends its time on the start delay and on emission. The calls that take
 * withChildren go through ForTree, which applies them to each system in turn.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleSystemRenderer* ParticleSystem::GetRenderer() {
    auto* r = GetComponent<ParticleSystemRenderer>();
    return r ? r : GetSceneObject()->AddComponent<ParticleSystemRenderer>();
}

template <class F> void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // This system first, then the systems below it, inactive ones included (they play once shown).
    for (ParticleSystem* ps : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true))
        f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        // Resuming leaves the clock, the carry and the remaining delay as they were.
        if (ps.paused_) {
            ps.paused_ = false;
            ps.playing_ = true;
            return;
        }
        // A one-shot that has finished emitting but still has live particles gets past this test
        // and starts again, keeping those particles.
        if (ps.playing_ && ps.emitting_) return;
        if (ps.autoSeed_) ps.seed_ = Random::Generator().NextUInt();
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.cycle_ = 0;
        ps.emitCarry_ = 0;
        ps.delayLeft_ = std::max(ps.main_.startDelay, 0.0f);
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.ages_.clear();
        // Live particles keep ageing out after the stop.
        ps.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (!ps.playing_) return;
        ps.paused_ = true;
        ps.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.ages_.clear();
        // With emission over and no particles left, nothing remains to play.
        if (!ps.emitting_) ps.playing_ = false;
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [t, restart](ParticleSystem& ps) {
        if (restart) {
            ps.ages_.clear();
            // Both flags must be off, or Play would merely resume, or return early, instead of
            // resetting the clock.
            ps.paused_ = false;
            ps.playing_ = false;
            // ForTree already visits the children, so only this system is started.
            ps.Play(false);
        } else if (!ps.playing_ && !ps.paused_) {
            ps.Play(false);
        }
        ps.paused_ = false;
        ps.playing_ = true;
        // Fixed sub-steps so a long scrub ages particles as a run would.
        float left = std::max(t, 0.0f);
        // A t of 0.05 runs as steps of about 0.02, 0.02 and 0.01.
        while (left > 0) {
            float dt = std::min(left, 0.02f);
            ps.Step(dt);
            left -= dt;
        }
        // A one-shot that ended during the steps stays stopped instead of becoming paused.
        if (ps.playing_) {
            ps.paused_ = true;
            ps.playing_ = false;
        }
    });
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    // Room is negative when maxParticles was lowered below the live count; the loop then adds
    // nothing.
    int room = std::max(main_.maxParticles, 0) - ParticleCount();
    for (int i = 0; i < std::min(count, room); ++i)
        ages_.push_back(0.0f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) { return ps.IsEmitting() || !ps.ages_.empty(); };
    if (!withChildren) return alive(*this);
    for (ParticleSystem* ps : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*ps)) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A hidden effect stops and drops its particles; shown again it starts over.
    ages_.clear();
    playing_ = emitting_ = paused_ = false;
}

void ParticleSystem::Update() {
    Step(main_.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::Step(float dt) {
    // A stopped system still steps while it has particles, which lets them age out, as do those
    // added by Emit.
    if (paused_ || (!playing_ && ages_.empty())) return;
    dt *= std::max(main_.simulationSpeed, 0.0f);
    if (dt <= 0) return;

    // Age and retire particles.
    const float lifetime = std::max(main_.startLifetime, 0.0f);
    for (float& a : ages_)
        a += dt;
    // remove_if keeps the order and Spawn appends, so ages stay oldest first.
    ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [lifetime](float a) { return a >= lifetime; }),
                ages_.end());

    if (emitting_) {
        float left = dt;
        if (delayLeft_ > 0) {
            float wait = std::min(delayLeft_, left);
            delayLeft_ -= wait;
            left -= wait;
        }
        // The lower limit keeps a looping system with zero duration from spinning here without
        // using up time.
        const float duration = std::max(main_.duration, 0.05f);
        while (left > 0 && emitting_) {
            // A step is cut at the end of the cycle: with duration 5 at time 4.75, a step of 0.5
            // runs 0.25 in this cycle and 0.25 in the next.
            float span = std::min(left, duration - time_);
            float from = time_, to = time_ + span;
            if (emission_.enabled) {
                // At rate 10, a span of 0.25 owes 2.5 particles: 2 spawn and 0.5 carries over, so
                // the next such span spawns 3.
                emitCarry_ += std::max(emission_.rateOverTime, 0.0f) * span;
                int whole = static_cast<int>(std::floor(emitCarry_));
                emitCarry_ -= static_cast<float>(whole);
                Spawn(whole);
                // The range includes its start but not its end, so a burst on the border of two
                // spans fires once, and one at time 0 fires in the first span.
                for (const ParticleBurst& b : emission_.bursts)
                    if (b.time >= from && b.time < to) Spawn(b.count);
            }
            time_ = to;
            left -= span;
            if (time_ >= duration) {
                if (main_.loop) {
                    time_ = 0;
                    ++cycle_;
                } else {
                    emitting_ = false;
                }
            }
            if (span <= 0) break;
        }
    }
    // A finished one-shot stops once its last particle is gone.
    if (!emitting_ && ages_.empty()) playing_ = false;
}

} // namespace engine
