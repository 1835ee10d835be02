#pragma once
// The guarded call. Every window, dialog and timer entry runs its work through RunGuarded, so
// no exception crosses into Win32; one that escapes goes to the default error box. Above the
// dialogs (the error box is one of them), below the forms and controls that use it.
#include <exception>
#include <functional>

// Runs Body; an exception that escapes it goes to the default error box.
void RunGuarded(const std::function<void()>& body);
// The default error box: the exception's message with the error icon and the application
// title as caption; the program goes on.
void ShowException(const std::exception& e);
