#pragma once
// The application's own switches: open an address in the browser, ask to
// quit, keep the screen awake, and the frame rate and vertical sync that the
// frame loop reads.
#include <string>

namespace engine::services {

inline constexpr int kPlatformDefaultFrameRate = -1;

class ApplicationService {
public:
    virtual ~ApplicationService() = default;
    // Only absolute http and https addresses; false when refused or it failed.
    virtual bool OpenUrl(const std::string& url) = 0;

    virtual void RequestQuit() = 0;
    virtual bool IsQuitRequested() const = 0;

    // True: the screen never dims or sleeps while the game runs.
    virtual void SetScreenNeverSleeps(bool neverSleeps) = 0;
    virtual bool ScreenNeverSleeps() const = 0;

    // Frames per second to aim for; kPlatformDefaultFrameRate lets the platform choose.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
    // 0: no vertical sync; n: present every n-th vertical blank.
    virtual void SetVSyncCount(int count) = 0;
    virtual int VSyncCount() const = 0;

    virtual void Poll() = 0;
};

struct LocalApplicationSettings {
    // False (tests, headless): addresses are checked and logged, no browser opens.
    bool launchBrowser = false;
    int targetFrameRate = kPlatformDefaultFrameRate;
    int vSyncCount = 1;
};

class LocalApplication final : public ApplicationService {
public:
    explicit LocalApplication(LocalApplicationSettings settings = {});
    LocalApplicationSettings& Settings() { return settings_; }

    bool OpenUrl(const std::string& url) override;
    void RequestQuit() override { quitRequested_ = true; }
    bool IsQuitRequested() const override { return quitRequested_; }
    void SetScreenNeverSleeps(bool neverSleeps) override;
    bool ScreenNeverSleeps() const override { return neverSleeps_; }
    void SetTargetFrameRate(int framesPerSecond) override { settings_.targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const override { return settings_.targetFrameRate; }
    void SetVSyncCount(int count) override { settings_.vSyncCount = count < 0 ? 0 : count; }
    int VSyncCount() const override { return settings_.vSyncCount; }
    // Applies the screen-sleep setting once SDL's video is up.
    void Poll() override;

    const std::string& LastOpenedUrl() const { return lastOpenedUrl_; }

private:
    void applyScreenSleep();

    LocalApplicationSettings settings_;
    bool quitRequested_ = false;
    bool neverSleeps_ = false;
    bool sleepApplied_ = false;  // SDL has its own default; ours replaces it once video is up
    std::string lastOpenedUrl_;
};

}  // namespace engine::services
