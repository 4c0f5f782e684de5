/*
 * Turns a session script's text into a Script. Each line is cut at its first '#' and split on
 * whitespace, then handed to a LineParser that checks it and writes settings or commands straight
 * into the Script being built. The first bad line stops the parse and reports its number and
 * reason. Commands are appended in line order and stable-sorted by frame at the end. A 'move' line
 * adds two commands: a Pin at its frame and a MoveFromCorner one frame later.
 */
#include "Platform/Session/SessionScript.h"

#include <SDL_keyboard.h>
#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

namespace Session {

namespace {

// The frame's size in pixels: a move aims inside it.
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// A whole decimal number in [low, high], or false.
template <typename T>
bool Number(const std::string& word, T low, T high, T& out) {
    T value{};
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be consumed: "12ms" leaves ptr short of end, and "-5" or "+5" match
    // nothing. A value too large for T sets ec. On any failure, out is left untouched.
    if (ec != std::errc() || ptr != end || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool ButtonNamed(const std::string& word, Command::Button& out) {
    if (word == "left") {
        out = Command::Button::Left;
    } else if (word == "right") {
        out = Command::Button::Right;
    } else if (word == "middle") {
        out = Command::Button::Middle;
    } else {
        return false;
    }
    return true;
}

// A name for a file in the script's folder ending in `suffix`: no folders, no way out of it.
bool PlainName(const std::string& name, const std::string& suffix) {
    // The name must be longer than the suffix, so ".raw" alone is refused. The suffix comparison
    // is case-sensitive.
    return name.size() > suffix.size() && name.find_first_of("/\\") == std::string::npos &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class LineParser {
public:
    explicit LineParser(Script& script) : script_(script) {}

    // Empty when the line is good, else the reason.
    std::string Parse(const std::vector<std::string>& words) {
        // Parse is only called with at least one word, because ParseScript skips empty lines.
        const std::string& verb = words[0];
        if (verb == "step" || verb == "range") {
            if (words.size() != 2) {
                return "'" + verb + "' takes one number";
            }
            if (verb == "step") {
                // Since 0 is refused, a step line can never select the real clock, which is what a
                // step of 0 means.
                return Number(words[1], 1u, 60000u, script_.step)
                           ? ""
                           : "the step must be a whole number of milliseconds from 1 to 60000";
            }
            return Number(words[1], 1, 1000000, script_.range)
                       ? ""
                       : "the range must be a whole number of mouse units from 1 to 1000000";
        }
        if (verb == "sound") {
            if (words.size() != 2 || !PlainName(words[1], ".raw")) {
                return "'sound' takes a plain file name ending in .raw";
            }
            // The recording follows the fixed clock: without one it has no pace to follow.
            if (script_.step == 0) {
                return "'sound' needs a 'step' line before it";
            }
            script_.sound = words[1];
            return "";
        }
        if (verb != "at") {
            return "unknown command '" + verb + "'";
        }
        Command command;
        if (words.size() < 3 ||
            !Number(words[1], 1u, std::numeric_limits<unsigned>::max() - 1, command.frame)) {
            return "'at' needs a frame number from 1 and an action";
        }
        // Action gets a copy of command with only the frame set, along with the words after the
        // action.
        return Action(command, words[2], {words.begin() + 3, words.end()});
    }

private:
    // The command is taken by value so a move can push a Pin copy and then change its own kind and
    // frame.
    std::string Action(Command command, const std::string& action,
                       const std::vector<std::string>& args) {
        const auto wrongCount = [&](const char* usage) {
            return "'" + action + "' takes " + usage;
        };
        if (action == "move") {
            if (args.size() != 2) {
                return wrongCount("a pixel: x y");
            }
            if (!Number(args[0], 0, kFrameWidth - 1, command.x) ||
                !Number(args[1], 0, kFrameHeight - 1, command.y)) {
                // x must be in 0..1023 and y in 0..767.
                return "the pixel must lie in the 1024x768 frame";
            }
            // The Pin is pushed only after both coordinates pass. "at 10 move 512 384" gives a Pin
            // at frame 10 and a MoveFromCorner to (512, 384) at frame 11.
            Command pin = command;
            pin.kind = Command::Kind::Pin;
            script_.commands.push_back(pin);
            command.kind = Command::Kind::MoveFromCorner;
            ++command.frame;
        } else if (action == "press" || action == "release") {
            if (args.size() != 1) {
                return wrongCount("a button: left, right or middle");
            }
            if (!ButtonNamed(args[0], command.button)) {
                return "unknown button '" + args[0] + "'";
            }
            command.kind = action == "press" ? Command::Kind::Press : Command::Kind::Release;
        } else if (action == "keydown" || action == "keyup") {
            if (args.size() != 1) {
                return wrongCount("a key name");
            }
            // SDL answers SDL_SCANCODE_UNKNOWN for a name it does not recognise.
            command.scancode = SDL_GetScancodeFromName(args[0].c_str());
            if (command.scancode == SDL_SCANCODE_UNKNOWN) {
                return "unknown key '" + args[0] + "'";
            }
            command.kind = action == "keydown" ? Command::Kind::KeyDown : Command::Kind::KeyUp;
        } else if (action == "capture") {
            if (args.size() != 1 || !PlainName(args[0], ".png")) {
                return wrongCount("a plain file name ending in .png");
            }
            command.kind = Command::Kind::Capture;
            command.file = args[0];
        } else if (action == "close") {
            if (!args.empty()) {
                return wrongCount("nothing more");
            }
            command.kind = Command::Kind::Close;
        } else {
            return "unknown action '" + action + "'";
        }
        // Only successful branches reach this point, so a bad line adds nothing beyond what an
        // earlier good line added.
        script_.commands.push_back(command);
        return "";
    }

    Script& script_;
};

} // namespace

bool ParseScript(const std::string& text, Script& out, std::string& error) {
    // Resetting out drops any earlier content and restores the defaults: step 0 and range 1000.
    out = Script{};
    LineParser parser(out);
    std::istringstream lines(text);
    std::string line;
    // Blank and comment-only lines are counted too, so the reported number matches the line in the
    // text.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> split;
        for (std::string word; words >> word;) {
            split.push_back(word);
        }
        if (split.empty()) {
            continue;
        }
        if (std::string reason = parser.Parse(split); !reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    // The sort is stable, so commands for the same frame keep their line order. Because a move's
    // MoveFromCorner is pushed at frame+1, it sorts among that later frame's lines in the order it
    // was written.
    std::stable_sort(out.commands.begin(), out.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return true;
}

} // namespace Session
