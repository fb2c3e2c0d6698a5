// A scripted session over the window's own session code, for the kill test: opens FOLDER,
// resumes the shoe its journal holds, then carries out COMMANDS one by one and writes, after each
// has returned, one line with the player's shoe as replay letters.
//
// Commands: Z, X, H a hand; '-' Back; '/' Clear; 'P' a paste of kPasted; 'S' a simulated shoe
// shown (as after a random test or a search); 'R' back to the player's shoe; 'U' undo.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Side.h"
#include "session/LiveSession.h"

namespace {

constexpr std::string_view kPasted = "XXZHZX";
constexpr std::string_view kSimulated = "ZZXZXXZHZZXXXZ";

void Say(std::string_view line) {
    // Unbuffered, so that the line is out before the next command starts.
    std::string text(line);
    text += '\n';
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::perror("write");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER COMMANDS\n", argv[0]);
        return 2;
    }
    CLiveSession session(argv[1]);
    if (FileResult opened = session.Open(); !opened) {
        std::fprintf(stderr, "%s: %s\n", opened.path.c_str(), opened.reason.c_str());
        return 1;
    }
    (void)session.Resume();
    const auto player = [&session] { return session.PlayerLetters(); };
    Say("ready " + player());

    for (const char c : std::string_view(argv[2])) {
        SessionOutcome outcome;
        switch (c) {
            case '-':
                outcome = session.Back();
                break;
            case '/':
                outcome = session.Clear();
                break;
            case 'P':
                outcome = session.Paste(kPasted);
                break;
            case 'S': {
                const ShoeSettings settings;
                session.ShowSimulated(settings, kSimulated);
                break;
            }
            case 'R':
                outcome = session.ReturnToPlayer();
                break;
            case 'U':
                outcome = session.Undo();
                break;
            default:
                if (const int side = SideOfReplayLetter(c); side != SIDE_NONE)
                    outcome = session.EnterHand(side);
                break;
        }
        if (!outcome.file) {
            std::fprintf(stderr, "%s: %s\n", outcome.file.path.c_str(),
                         outcome.file.reason.c_str());
            return 1;
        }
        Say(std::string(1, c) + " " + player());
    }
    return 0;
}
