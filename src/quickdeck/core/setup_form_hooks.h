#pragma once
// How the streaming service's client reaches its set-up wizard: the plug-in's pages install the
// builder, so that the client needs no widgets. Without a builder a set-up shows nothing.

/// What the wizard asks of the app that it sets up.
class streaming_setup_owner_i {
public:
    virtual void login() = 0;
    virtual void disconnect() = 0;
    /// The wizard closes: the app forgets it and deletes it later.
    virtual void release_setup_form() = 0;
    /// 1 while the app can be used.
    virtual int setup_state() = 0;

protected:
    ~streaming_setup_owner_i() = default;
};

/// The wizard as its app drives it.
class streaming_setup_form_i {
public:
    virtual void show_intro_page() = 0;
    virtual void show_disconnect_page() = 0;
    virtual void show_login_result(bool ok) = 0;
    virtual void close_later() = 0;
    /// The app goes: the wizard calls it no more.
    virtual void forget_owner() = 0;
    /// Deletes the wizard later, from the event loop.
    virtual void delete_later() = 0;
    /// Deletes the wizard at once.
    virtual void destroy() = 0;

protected:
    ~streaming_setup_form_i() = default;
};

using streaming_setup_builder = streaming_setup_form_i *(*)(streaming_setup_owner_i *owner);

void set_streaming_setup_builder(streaming_setup_builder builder);
streaming_setup_builder streaming_setup_builder_now();
