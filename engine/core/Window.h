#pragma once

#include "engine/core/ISystem.h"
#include "engine/core/ScreenLayout.h"

#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace Tamrik
{

class XmlConfig;

// The one application window with its OpenGL context. The game's picture has a fixed
// content size and is scaled by a whole number: windowed at "Scale", or full screen at
// the largest scale that fits, centred with black borders.
class Window : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(Window)

public:
    static constexpr TypeId kTypeId = MakeTypeId("wndw");
    static constexpr int kDefaultContentWidth = 256;
    static constexpr int kDefaultContentHeight = 224;
    static constexpr int kDefaultScale = 3;
    // X11 window sizes are 16-bit; a configuration asking for more is ignored.
    static constexpr int kMaxWindowSide = 32767;
    // Tries at starting the video before the start counts as failed.
    static constexpr int kVideoAttempts = 5;

    Window();
    // Closes SDL, which also puts the desktop back into its own video mode.
    ~Window() override;

    // The window of this process, or null.
    static Window* GetInstance();

    // Opens the window. When SDL's video cannot start or gives no OpenGL window, it tries
    // again a few times where that may help (a busy X server turns connections away for a
    // moment; a driver other than X's is not tried again), then
    // writes one line on stderr and ends the core's start-up as failed. A stop request
    // while it waits ends the start-up as any stop does.
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    // A window destroyed from outside ends the frame loop as a close does.
    void Update(float) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Window"; }

    // Takes "ContentWidth", "ContentHeight" and "Scale" where present and sensible
    // (positive, and the window stays within kMaxWindowSide).
    void ReadConfig(const XmlConfig& config);

    // Sets the video mode: full screen at (width, height), or at the desktop's size when
    // either is 0, if the full-screen flag is set; otherwise windowed. A size larger than
    // the display's largest mode is cut to it; one smaller than the content in either
    // direction (which would show a corner of the picture) gives the desktop's size. Sends
    // "OnPreResize" and "OnResize". A mode SDL refuses leaves the previous one in place; a
    // refused first full-screen mode gives a window. A stop request while it waits for the
    // display changes nothing.
    void Resize(int width, int height);

    // Focus gained hides the system cursor; focus lost shows it and asks for the pause menu.
    void OnActivate(int gain);

    float ScreenToContentX(float x) const { return layout_.ToContentX(x, fullScreen_); }
    float ScreenToContentY(float y) const { return layout_.ToContentY(y, fullScreen_); }

    // Appends SDL's full-screen OpenGL modes; answers the list's new length, or 0 (and
    // adds nothing) when SDL answers "any size" or "none".
    int ListVideoModes(std::vector<std::pair<int, int>>& modes) const;

    const ScreenLayout& GetLayout() const { return layout_; }
    int GetContentWidth() const { return contentWidth_; }
    int GetContentHeight() const { return contentHeight_; }
    int GetScale() const { return scale_; }
    int GetDesktopWidth() const { return desktopWidth_; }
    int GetDesktopHeight() const { return desktopHeight_; }
    int GetFullScreenWidth() const { return layout_.fullScreenWidth; }
    int GetFullScreenHeight() const { return layout_.fullScreenHeight; }
    int GetWindowedWidth() const { return layout_.windowedWidth; }
    int GetWindowedHeight() const { return layout_.windowedHeight; }
    int GetFullScreenScale() const { return layout_.fullScreenScale; }
    int GetScaledWidth() const { return layout_.scaledWidth; }
    int GetScaledHeight() const { return layout_.scaledHeight; }
    int GetLetterboxX() const { return layout_.letterboxX; }
    int GetLetterboxY() const { return layout_.letterboxY; }
    const std::string& GetCaption() const { return caption_; }
    // Null until a mode has been set.
    SDL_Surface* GetScreen() const { return screen_; }

    bool IsFullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    bool IsFullScreenInUse() const { return fullScreenInUse_; }
    int GetRequestedWidth() const { return requestedWidth_; }
    int GetRequestedHeight() const { return requestedHeight_; }
    // The full-screen size of the first mode (0 by 0: the desktop's), and the file that
    // asked for it, which is named on stderr should the size be set aside.
    void SetRequestedSize(int width, int height, const std::string& from = std::string())
    {
        requestedWidth_ = width;
        requestedHeight_ = height;
        requestedFrom_ = from;
    }

    // Puts the desktop's video mode back by closing SDL; safe to call at any time. Also
    // run at exit and on a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) once a window
    // has been initialised.
    static void RestoreDesktop();

    // What starts SDL's video (SDL_Init with the flags given); null puts SDL_Init back.
    // For tests of a failing start.
    using VideoStart = int (*)(unsigned flags);
    static void SetVideoStart(VideoStart start);

private:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One try at starting the video and setting the first mode; false with the reason,
    // and whether another try may do better.
    bool OpenVideo(std::string& error, bool& transient);
    SDL_Surface* SetMode(const ScreenLayout& layout, bool fullScreen) const;
    // Cuts a full-screen size to the largest the display lists (or its desktop size).
    void ClampToDisplay(int& width, int& height) const;
    void Unsubscribe();

    int contentWidth_ = kDefaultContentWidth;
    int contentHeight_ = kDefaultContentHeight;
    int scale_ = kDefaultScale;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
    ScreenLayout layout_;
    std::string caption_ = "Brellomar";
    SDL_Surface* screen_ = nullptr;
    bool fullScreen_ = false;
    bool fullScreenInUse_ = false;
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    std::string requestedFrom_;
    bool subscribed_ = false;
};

} // namespace Tamrik
