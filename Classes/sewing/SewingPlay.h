#pragma once

#include "kestrel/Touch.h"
#include "sewing/SewingTeacher.h"

// The player's side of the sewing game: holding the sew button makes the
// girl sew and fills the top bar, letting go empties it again; the sixty-
// second clock; the check for caught, won and time's up, and each ending's
// poses, popup and replay.
class SewingPlay : public SewingTeacher {
  public:
    enum class Result { Caught, TimeUp, Win };

    // Switches the back key on.
    void start_key(float dt = 0);
    // Per-frame step of the progress runner.
    void funProgress_1();
    void girl5_EyeBlink(float dt = 0);
    void time_mange(float dt = 0);
    void time_fun(float dt = 0);
    void level_fail_and_level_complet(float dt = 0);
    void level_complet_animtion(float dt = 0);
    void fail_popu_work(float dt = 0);
    void work_done_partical(float dt = 0);
    void sound();

    // The result as the flags tell it now: caught while she is there and the
    // girl sews, else time's up once the clock ran out, else won.
    Result decideResult() const;

    // Touch began is the scene's: the instruction popup answers first.
    void touchesMoved(const kestrel::TouchSet& touches) override;
    void touchesEnded(const kestrel::TouchSet& touches) override;

    // The cheers of a win, by the draw modulo 11; nothing for draw 3.
    static constexpr int kCheerCount = 11;
    static const char* cheerName(int draw);

  protected:
    SewingPlay() = default;

    // The point of the set's first touch, in the layer's space, kept as the
    // touch point; false for an empty set.
    bool takeTouchPoint(const kestrel::TouchSet& touches);
    // Touch began once the instruction popup has had its say: the replay
    // button, else the press on the sew button.
    void replayOrPress();

  private:
    void press();
    void release();
    void restartProgressRunner();
    void endGame();
    kestrel::Sprite* popupOf(Result result) const;
};
