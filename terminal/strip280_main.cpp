// Runs strip280 on the modelled PC. Until the terminal display exists the
// keyboard answers Esc at once.
#include "model/machine.h"
#include "programs/strip280/strip280.h"

namespace {

class EscKeyboard : public model::MachineHost {
    void KeyboardPolled(model::Machine& machine, bool) override {
        if (!pressed_) pressed_ = machine.QueueKey(0x011B);
    }
    bool pressed_ = false;
};

}  // namespace

int main() {
    model::Machine machine;
    EscKeyboard keyboard;
    machine.SetHost(&keyboard);
    return machine.Run([] { Strip280Main(); });
}
