#pragma once
// Local stand-ins for the analytics and social platform packages: only the
// calls the start-up components make. A consent service decides whether the
// social service may track the player for advertising; without one (or
// without consent) the flag stays off.
#include <functional>
#include <string>
#include <vector>

namespace platform::device {

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual bool HasTrackingConsent() const = 0;
};

// The consent service in use; none means no consent. Not owned.
ConsentService* TrackingConsent();
void PlugTrackingConsent(ConsentService* consent);

class LocalAnalytics {
public:
    enum class Dependencies { Available, Missing };
    Dependencies CheckDependencies() const { return dependencies; }
    void KeepDefaultApp() { defaultAppKept = true; }

    Dependencies dependencies = Dependencies::Available;
    bool defaultAppKept = false;
};

class LocalSocial {
public:
    bool IsInitialized() const { return initialized; }
    // Starts the service; `completion` runs when done, `visibility` whenever
    // the service's own screens show (false) or hide (true) the game.
    void Init(std::function<void()> completion, std::function<void(bool gameShown)> visibility);
    void ActivateApp() { activated = true; }
    void LogAppEvent(const std::string& name) { events.push_back(name); }

    bool initialized = false;
    bool failInit = false;  // for tests: initialisation fails
    bool advertiserTracking = false;
    bool activated = false;
    std::vector<std::string> events;
    std::function<void(bool)> visibilityStep;
};

// The game's stand-ins (one each for the run).
LocalAnalytics& Analytics();
LocalSocial& Social();

}  // namespace platform::device
