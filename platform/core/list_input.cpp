#include <charconv>

#include "platform/core/files.h"

namespace platform {

namespace {
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}
}  // namespace

ListInput::ListInput(std::string text) : text_(std::move(text)) {}

std::optional<ListInput> ListInput::open(const std::string& path, std::string* error,
                                         std::size_t max_bytes) {
    bool cut = false;
    auto bytes = files::read_head(path, max_bytes, &cut, error);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (cut) {
        // The last line read may stop part-way: only whole lines are kept.
        const std::size_t last_end = text.find_last_of("\r\n");
        text.resize(last_end == std::string::npos ? 0 : last_end + 1);
    }
    ListInput in(std::move(text));
    in.cut_ = cut;
    return in;
}

bool ListInput::at_end() const {
    return pos_ >= text_.size();
}

bool ListInput::next_field(std::string& out) {
    out.clear();
    const std::size_t n = text_.size();
    while (pos_ < n && is_blank(text_[pos_])) ++pos_;
    if (pos_ >= n) return false;

    auto end_field = [&] {
        // Swallow the delimiter: a comma, or a line end (\r\n counts as one).
        if (pos_ < n && text_[pos_] == ',') {
            ++pos_;
        } else if (pos_ < n && text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && text_[pos_] == '\n') ++pos_;
        } else if (pos_ < n && text_[pos_] == '\n') {
            ++pos_;
        }
    };

    if (text_[pos_] == '"') {
        ++pos_;
        const std::size_t close = text_.find('"', pos_);
        const std::size_t stop = close == std::string::npos ? n : close;
        out.assign(text_, pos_, stop - pos_);
        pos_ = close == std::string::npos ? n : close + 1;
        // Anything between the closing quote and the delimiter is dropped.
        while (pos_ < n && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
        end_field();
        return true;
    }

    const std::size_t start = pos_;
    while (pos_ < n && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
    std::size_t stop = pos_;
    while (stop > start && is_blank(text_[stop - 1])) --stop;
    out.assign(text_, start, stop - start);
    end_field();
    return true;
}

bool ListInput::next_int(int& out) {
    std::string field;
    if (!next_field(field)) return false;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return false;
    out = value;
    return true;
}

}  // namespace platform
