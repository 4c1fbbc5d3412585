// How far a session with the console has come, in what the user counts: a
// send reads each fixture's offsets, sets the offsets, then reads the
// fixtures back; a take back sets offsets back and reads back; a Take
// exports two presets. Beside it, for the bar, the lines the console has
// answered of those the session will send, so that the bar runs once from
// empty to full over the whole session.
#pragma once

struct ConsoleProgress {
    enum class Phase : unsigned char {
        None,        // no count: before a session, after one refused or cut short, or one that sent nothing
        Exporting,   // a Take: `done` presets exported of `of`
        Reading,     // `done` fixtures' offsets read of `of`
        Setting,     // `done` offsets set of `of`, each as the console answered its Assign
        SettingBack, // the same in a take back
        ReadingBack, // `done` fixtures read back of `of`
    };
    Phase phase = Phase::None;
    int done = 0;
    int of = 0;
    int lines_answered = 0;
    int lines_planned = 0;

    friend bool operator==(const ConsoleProgress& a, const ConsoleProgress& b)
    {
        return a.phase == b.phase && a.done == b.done && a.of == b.of && a.lines_answered == b.lines_answered
               && a.lines_planned == b.lines_planned;
    }
};
