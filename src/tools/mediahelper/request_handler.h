#pragma once
#include "gsmtc_mgr.h"

#include <string>
#include <string_view>

/// A session command that the player refused or did not answer in time.
class command_failed {};

/// The response line to one request line. Sets `close_requested` for "close". Throws
/// `request_error` for a number member that can't be read, and `command_failed`.
std::string handle_request(gsmtc_mgr_c &manager, std::string_view line, bool &close_requested);

/// `handle_request`, with what it throws turned into the error line.
std::string answer_request(gsmtc_mgr_c &manager, std::string_view line, bool &close_requested);
