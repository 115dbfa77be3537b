#pragma once
// What the plug-in object asks of its page, which the plug-in's pages library builds.
class QObject;
class quickdeck_mgr_c;

class quickdeck_page_i {
public:
    /// Over the main window, fading in; turns a fade-out back.
    virtual void show_page() = 0;
    /// Fades out; at its end the page asks the plug-in to release it.
    virtual void fade_out() = 0;
    /// Takes the page off the window at once; it stays for the next showing.
    virtual void hide_page() = 0;
    virtual bool is_shown() = 0;
    /// The plug-in goes first: the page calls it no more.
    virtual void forget_plugin() = 0;
    /// The page's widget, which is deleted later when released.
    virtual QObject *object() = 0;
    virtual ~quickdeck_page_i() = default;
};

using quickdeck_page_factory = quickdeck_page_i *(*)(quickdeck_mgr_c *plugin);
