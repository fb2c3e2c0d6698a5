#pragma once

// What the record tells whoever shows it about a change, in the shoe's own terms; the window maps
// each to what it repaints. Every method does nothing by default, so this base class is itself
// the do-nothing observer.
class CShoeObserver {
public:
    enum class Grid { Result, Advice };

    virtual ~CShoeObserver() = default;

    // A cell's fields changed (a cell that went empty shows what lies beneath it again).
    virtual void CellChanged(Grid /*grid*/, int /*index*/) {}
    // The hands, or what follows from them and the settings, changed: the score and yield, the
    // stop counters, the advice, whether the shoe is over. Sent once a command on the record is
    // complete, so the hand count can be trusted.
    virtual void HandsChanged() {}
    // A hand was refused, or a hand ended the shoe outside a simulation: tell the user.
    virtual void ShoeEnded() {}
};
