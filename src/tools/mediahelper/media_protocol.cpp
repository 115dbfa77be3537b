#include "media_protocol.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

/// Length of the valid UTF-8 sequence at `i`, or 0.
size_t sequence_length(std::string_view s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80)
        return 1;
    size_t n;
    std::uint32_t code;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        code = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        code = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

void append_code_point(std::string &out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

/// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = sequence_length(s, i)) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += replacement;
            ++i;
        }
    }
    return out;
}

std::string quoted(std::string_view text)
{
    return '"' + json_escape(text) + '"';
}

const char *flag(bool b)
{
    return b ? "true" : "false";
}

std::string number(std::int64_t v)
{
    return std::to_string(v);
}

/// Six significant digits, as printf's %g writes them, whatever the locale.
std::string number(double v)
{
    if (!std::isfinite(v))
        v = 1.0;
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}

/// Position of the value after the key's colon; npos when the key or the colon is missing.
size_t value_start(std::string_view line, std::string_view key)
{
    const std::string quoted_key = '"' + std::string(key) + '"';
    const size_t at = line.find(quoted_key);
    if (at == std::string_view::npos)
        return std::string_view::npos;
    const size_t colon = line.find(':', at + quoted_key.size());
    return colon == std::string_view::npos ? colon : colon + 1;
}

/// The run of characters of `run_set` that begins at the first character of `start_set` after the key.
std::optional<std::string_view> number_text(std::string_view line, std::string_view key, std::string_view start_set,
                                            std::string_view run_set)
{
    const size_t from = value_start(line, key);
    if (from == std::string_view::npos)
        return std::nullopt;
    const size_t begin = line.find_first_of(start_set, from);
    if (begin == std::string_view::npos)
        return std::nullopt;
    size_t end = line.find_first_not_of(run_set, begin);
    if (end == std::string_view::npos)
        end = line.size();
    return line.substr(begin, end - begin);
}

/// The longest prefix that is a whole number, as the standard conversions read it.
template <class T>
T to_integer(std::string_view text, const char *name)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        throw request_error(std::string(name) + " argument out of range");
    if (error != std::errc() || end == text.data())
        throw request_error(std::string("invalid ") + name + " argument");
    return value;
}

std::uint32_t hex4(std::string_view s, size_t at, bool &ok)
{
    std::uint32_t v = 0;
    ok = at + 4 <= s.size() && std::from_chars(s.data() + at, s.data() + at + 4, v, 16).ptr == s.data() + at + 4;
    return v;
}

} // namespace

std::string json_escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : valid_utf8(text)) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Other control characters travel as they are; the peer's JSON reader takes them.
            out += c;
        }
    }
    return out;
}

std::string media_info_to_json(const media_info_record &i)
{
    return "{\"session_id\":" + quoted(i.session_id) + ",\"source_app_id\":" + quoted(i.source_app_id) +
           ",\"app_name\":" + quoted(i.app_name) + ",\"title\":" + quoted(i.title) + ",\"artist\":" + quoted(i.artist) +
           ",\"album_title\":" + quoted(i.album_title) + "}";
}

std::string playback_properties_to_json(const playback_record &p)
{
    std::string out = "{";
    for (const auto &[name, member] : playback_flags) {
        out += '"';
        out += name;
        out += "\":";
        out += flag(p.*member);
        out += ',';
    }
    out += "\"auto_repeat_mode\":" + number(std::int64_t(p.auto_repeat_mode)) +
           ",\"playback_rate\":" + number(p.playback_rate) +
           ",\"playback_status\":" + number(std::int64_t(p.playback_status)) +
           ",\"playback_position\":" + number(p.playback_position) +
           ",\"playback_duration\":" + number(p.playback_duration) + "}";
    return out;
}

std::string session_to_json(const GsmtcSnapshot &s)
{
    return "{\"aumid\":" + quoted(s.aumid) + ",\"app_name\":" + quoted(s.app_name) +
           ",\"media_info\":" + media_info_to_json(s.media_info) +
           ",\"playback_properties\":" + playback_properties_to_json(s.playback_properties) + "}";
}

std::string sessions_to_json(const std::vector<GsmtcSnapshot> &snapshots)
{
    std::string out = "[";
    for (const GsmtcSnapshot &s : snapshots) {
        if (out.size() > 1)
            out += ',';
        out += session_to_json(s);
    }
    return out + "]";
}

std::string make_ok_response(std::string_view command, std::string_view member)
{
    std::string out = "{\"type\":\"response\",\"command\":" + quoted(command) + ",\"ok\":true";
    if (!member.empty())
        out.append(",").append(member);
    return out + "}";
}

std::string make_error_response(std::string_view command, std::string_view error)
{
    return "{\"type\":\"response\",\"command\":" + quoted(command) + ",\"ok\":false,\"error\":" + quoted(error) + "}";
}

std::string make_sessions_changed_event(const std::vector<GsmtcSnapshot> &snapshots)
{
    return "{\"type\":\"event\",\"event\":\"sessions_changed\",\"sessions\":" + sessions_to_json(snapshots) + "}";
}

std::string make_current_session_changed_event(const std::optional<GsmtcSnapshot> &snapshot)
{
    return "{\"type\":\"event\",\"event\":\"current_session_changed\",\"session\":" +
           (snapshot ? session_to_json(*snapshot) : std::string("null")) + "}";
}

std::string make_session_event(std::string_view event, const GsmtcSnapshot &snapshot)
{
    return "{\"type\":\"event\",\"event\":" + quoted(event) + ",\"session\":" + session_to_json(snapshot) + "}";
}

bool json_read_string(std::string_view line, std::string_view key, std::string &out)
{
    const size_t from = value_start(line, key);
    if (from == std::string_view::npos)
        return false;
    const size_t open = line.find('"', from);
    if (open == std::string_view::npos)
        return false;
    std::string text;
    std::uint32_t high = 0; // a high surrogate waiting for its partner; 0 when none waits
    auto flush_high = [&] {
        if (high)
            text += replacement;
        high = 0;
    };
    for (size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            flush_high();
            out = valid_utf8(text);
            return true;
        }
        if (c != '\\' || i + 1 >= line.size()) {
            flush_high();
            text += c;
            continue;
        }
        const char e = line[++i];
        if (e == 'u') {
            bool ok = false;
            const std::uint32_t unit = hex4(line, i + 1, ok);
            if (!ok) {
                flush_high();
                text += replacement;
                continue;
            }
            i += 4;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                flush_high();
                high = unit;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (high)
                    append_code_point(text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                else
                    text += replacement;
                high = 0;
            } else {
                flush_high();
                append_code_point(text, unit);
            }
            continue;
        }
        flush_high();
        switch (e) {
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        default: // \" \\ \/ and anything else stand for themselves
            text += e;
        }
    }
    return false; // no closing quote
}

bool json_read_bool(std::string_view line, std::string_view key, bool &out)
{
    size_t at = value_start(line, key);
    if (at == std::string_view::npos)
        return false;
    at = line.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(at);
    if (rest.starts_with("true"))
        out = true;
    else if (rest.starts_with("false"))
        out = false;
    else
        return false;
    return true;
}

bool json_read_int(std::string_view line, std::string_view key, std::int32_t &out)
{
    const auto text = number_text(line, key, "-0123456789", "-0123456789");
    if (!text)
        return false;
    out = to_integer<std::int32_t>(*text, "stoi");
    return true;
}

bool json_read_int64(std::string_view line, std::string_view key, std::int64_t &out)
{
    const auto text = number_text(line, key, "-0123456789", "-0123456789");
    if (!text)
        return false;
    out = to_integer<std::int64_t>(*text, "stoll");
    return true;
}

bool json_read_double(std::string_view line, std::string_view key, double &out)
{
    const auto text = number_text(line, key, "-0123456789.", "-0123456789.");
    if (!text)
        return false;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text->data(), text->data() + text->size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        throw request_error("stod argument out of range");
    if (error != std::errc() || end == text->data())
        throw request_error("invalid stod argument");
    out = value;
    return true;
}
