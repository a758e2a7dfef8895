#include "net/replay_script.h"

#include <deque>

namespace net {

std::vector<FrameInput> replay_script(const engine::Replay& replay, int slot) {
    using E = engine::ReplayEvent::Kind;
    using Kind = InputEvent::Kind;
    std::vector<FrameInput> frames;
    std::deque<InputEvent> waiting;
    engine::KeyTable keys{};
    std::size_t next_table = 0;
    // The control a key stands for in the table, for this player; -1 for none.
    const auto control_of = [&keys, slot](int code) {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == code) {
                const int owner = i < ControlCount ? 0 : -1;
                return owner == slot ? static_cast<int>(i % ControlCount) : -1;
            }
        return -1;
    };
    for (const engine::ReplayEvent& e : replay.events) {
        switch (e.kind) {
            case E::KeyTable:
                if (next_table < replay.key_tables.size()) keys = replay.key_tables[next_table++];
                break;
            case E::KeyDown:
            case E::KeyUp:
                if (const int c = control_of(e.value); c >= 0)
                    waiting.push_back({e.kind == E::KeyDown ? Kind::Press : Kind::Release,
                                       static_cast<std::uint8_t>(c)});
                break;
            case E::SelectNext:
            case E::SelectPrevious:
            case E::SelectItem:
            case E::Buy:
                if (e.slot != slot) break;
                if (e.kind == E::SelectNext) waiting.push_back({Kind::SelectNext, 0});
                if (e.kind == E::SelectPrevious) waiting.push_back({Kind::SelectPrevious, 0});
                if (e.kind == E::SelectItem)
                    waiting.push_back({Kind::SelectItem, static_cast<std::uint8_t>(e.value)});
                if (e.kind == E::Buy) waiting.push_back({Kind::Buy, 0});
                break;
            case E::Tick: {
                FrameInput f;
                while (!waiting.empty() && !f.full()) {
                    f.add(waiting.front());
                    waiting.pop_front();
                }
                frames.push_back(f);
                break;
            }
            default:
                break;
        }
    }
    return frames;
}

}  // namespace net
