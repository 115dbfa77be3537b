// Autostart is an XDG desktop entry in the user's "autostart" configuration folder. Its file is
// named after the entry in lower case with dashes; an entry that is off is kept with Hidden=true,
// which the desktop reads as absent.
#include "platform/autostart.h"
#include "platform/file_save.h"
#include "platform/linux/key_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string entry_path(std::string_view name)
{
    const std::string config = linux_impl::config_home();
    if (config.empty())
        return {};
    std::string file;
    for (const char c : name)
        file += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return config + "/autostart/" + file + ".desktop";
}

// An argument needs quotes when it holds a character that the Exec line reserves.
bool needs_quotes(std::string_view argument)
{
    return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

// A string value of a desktop entry keeps backslashes and line breaks as escapes.
std::string escaped_value(std::string_view text)
{
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

std::string unescaped_value(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            text += value[i];
            break;
        }
    }
    return text;
}

} // namespace

std::string exec_line(const std::vector<std::string> &command)
{
    std::string line;
    for (const std::string &argument : command) {
        if (!line.empty())
            line += ' ';
        std::string word;
        for (const char c : argument) {
            if (c == '%')
                word += "%%";
            else if (c == '"' || c == '`' || c == '$' || c == '\\')
                word += {'\\', c};
            else
                word += c;
        }
        line += needs_quotes(argument) ? '"' + word + '"' : word;
    }
    return escaped_value(line);
}

std::vector<std::string> parse_exec_line(std::string_view line)
{
    const std::string text = unescaped_value(line);
    std::vector<std::string> command;
    std::string word;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (i + 1 < text.size() && (c == '\\' || (c == '%' && text[i + 1] == '%')))
                word += text[++i];
            else
                word += c;
        } else if (c == ' ' || c == '\t') {
            if (in_word)
                command.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else if (c == '"') {
            quoted = in_word = true;
        } else {
            in_word = true;
            if (c == '%' && i + 1 < text.size() && text[i + 1] == '%')
                ++i;
            word += c;
        }
    }
    if (in_word)
        command.push_back(std::move(word));
    return command;
}

std::vector<std::string> autostart_command(std::string_view name)
{
    const std::string path = entry_path(name);
    if (path.empty())
        return {};
    const auto keys = linux_impl::key_file_group(path, "Desktop Entry");
    const auto hidden = keys.find("Hidden");
    const auto exec = keys.find("Exec");
    if (exec == keys.end() || (hidden != keys.end() && hidden->second == "true"))
        return {};
    return parse_exec_line(exec->second);
}

bool set_autostart(std::string_view name, const std::vector<std::string> &command, bool on)
{
    const std::string path = entry_path(name);
    if (path.empty() || command.empty())
        return false;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error)
        return false;
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + escaped_value(name) +
                              "\nExec=" + exec_line(command) + "\nTerminal=false\nHidden=" + (on ? "false" : "true") +
                              "\n";
    std::string reason;
    return save_file(path, entry, reason);
}

}
