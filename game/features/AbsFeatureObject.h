#pragma once
// Base of every in-level feature (combo, failure streak, zero-fail, the timed power-ups). A feature is
// created once by the FeatureManager and reused across levels; `enable` says whether it is running.
namespace pellorin {

class LevelContext;

class AbsFeatureObject {
  public:
    explicit AbsFeatureObject(LevelContext& controller) : controller_(&controller) {}
    virtual ~AbsFeatureObject() = default;
    AbsFeatureObject(const AbsFeatureObject&) = delete;
    AbsFeatureObject& operator=(const AbsFeatureObject&) = delete;

    bool enable = false;

    virtual void Startup() { enable = true; }
    virtual void Closedown() { enable = false; }
    virtual void Restart() {
        Closedown();
        Startup();
    }
    virtual void Pause() { enable = false; }
    // Carries on after Pause from where it stopped (used when the game resumes). The default starts
    // it up again, which is right for features whose Startup resumes a paused timer.
    virtual void Resume() { Startup(); }

    LevelContext& Controller() const { return *controller_; }

  private:
    LevelContext* controller_;
};

}  // namespace pellorin
