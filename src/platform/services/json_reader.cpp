/*
 * Turns one JSON text into a tree of JsonValue nodes that own their data, so nothing in the result
 * points back into the text. parse_json checks the size first, then a Reader walks the bytes once
 * with a single cursor that its methods share, and value() picks the method for each construct by
 * its first byte. A method returns false as soon as something is wrong, and its callers pass that
 * straight up. The caller's value receives the tree only after the whole text has been accepted,
 * so a half-read tree is not handed out.
 */
#include "platform/services/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/text.hpp"

namespace vw {

// The loop runs on after a match, which is what makes the last of several equal names win:
// {"a":1,"a":2} gives 2 for "a". Anything but an object has no members and so gives null. The
// pointer leads into this value's own member list, so it must not be kept once the value is
// changed or destroyed.
const JsonValue* JsonValue::get(std::string_view key) const {
    const JsonValue* found = nullptr;
    for (const Member& m : members_)
        if (m.first == key) found = &m.second;
    return found;
}

// Each maker fills the one field that belongs to its type and leaves the others at their defaults.
// The accessors rely on this: they return their field without checking the type, so as_string() of
// a number is empty and as_number() of a string is 0.
JsonValue JsonValue::make_bool(bool b) {
    JsonValue v;
    v.type_ = Type::boolean;
    v.boolean_ = b;
    return v;
}
JsonValue JsonValue::make_number(double d) {
    JsonValue v;
    v.type_ = Type::number;
    v.number_ = d;
    return v;
}
JsonValue JsonValue::make_string(std::string s) {
    JsonValue v;
    v.type_ = Type::string;
    v.text_ = std::move(s);
    return v;
}
// Taken by value and moved, so a finished list passes its whole subtree on without copying it.
JsonValue JsonValue::make_array(std::vector<JsonValue> items) {
    JsonValue v;
    v.type_ = Type::array;
    v.items_ = std::move(items);
    return v;
}
JsonValue JsonValue::make_object(std::vector<Member> members) {
    JsonValue v;
    v.type_ = Type::object;
    v.members_ = std::move(members);
    return v;
}

namespace {

// Recursive descent, one call level per nesting level, so the depth limit also bounds the
// stack the reader can use.
class Reader {
  public:
    Reader(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

    // One value has to fill the whole text apart from white space: "1 2" fails at byte 2, and an
    // empty text fails at byte 0.
    bool document(JsonValue& out) {
        skip_space();
        if (!value(out, 0)) return false;
        skip_space();
        if (at_ < s_.size()) return fail("text after the end of the value");
        return true;
    }
    const std::string& error() const { return error_; }

  private:
    // Keeps the first message and puts the current cursor in front of it, so the cursor must stand
    // on the offending byte before the call. It returns false so that callers can fail in one
    // statement.
    bool fail(std::string_view why) {
        if (error_.empty()) error_ = cat("at byte ", at_, ": ", why);
        return false;
    }
    void skip_space() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }
    // substr stops at the end of the text, so a cut-off "tru" compares unequal instead of reading
    // past the end. What follows the word is left to the caller: "truex" passes here and fails on
    // the x.
    bool literal(std::string_view word) {
        if (s_.substr(at_, word.size()) != word) return fail("unknown word");
        at_ += word.size();
        return true;
    }

    // Expects the cursor on the first byte of the value, with white space already skipped. The
    // depth is the number of lists and objects around this value, 0 at the top.
    bool value(JsonValue& out, int depth) {
        if (at_ >= s_.size()) return fail("unexpected end of text");
        switch (s_[at_]) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out = JsonValue::make_string(std::move(text));
                return true;
            }
            case 't':
                // The result is set before the word is checked. That does no harm, because
                // parse_json drops the tree when reading fails.
                out = JsonValue::make_bool(true);
                return literal("true");
            case 'f':
                out = JsonValue::make_bool(false);
                return literal("false");
            case 'n':
                out = JsonValue::make_null();
                return literal("null");
            default:
                return number(out);
        }
    }

    // The outermost bracket has depth 1, so with a limit of 3 the text [[[]]] is accepted and a
    // fourth bracket fails. The check comes before the bracket is consumed, so the error names
    // that bracket.
    bool enter(int depth) {
        if (depth > limits_.max_depth)
            return fail(cat("nested deeper than ", limits_.max_depth, " levels"));
        ++at_;  // the opening bracket
        skip_space();
        return true;
    }

    bool array(JsonValue& out, int depth) {
        if (!enter(depth)) return false;
        std::vector<JsonValue> items;
        if (at_ < s_.size() && s_[at_] == ']') {
            ++at_;
            out = JsonValue::make_array(std::move(items));
            return true;
        }
        for (;;) {
            // The element is built in place. The reference stays valid during the nested read,
            // since that read adds only to lists of its own.
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skip_space();
            if (at_ >= s_.size()) return fail("unexpected end of text in a list");
            char c = s_[at_++];
            if (c == ']') break;
            // The cursor has already moved past the byte, so it steps back to make the error name
            // it.
            if (c != ',') return --at_, fail("expected ',' or ']'");
            // A comma promises another element, so in "[1,]" the closing bracket is read as a
            // value and refused.
            skip_space();
        }
        out = JsonValue::make_array(std::move(items));
        return true;
    }

    // Repeated names are all kept, in the order of the text, and get() chooses among them. A comma
    // before the closing brace fails, because a quote must follow each comma.
    bool object(JsonValue& out, int depth) {
        if (!enter(depth)) return false;
        std::vector<JsonValue::Member> members;
        if (at_ < s_.size() && s_[at_] == '}') {
            ++at_;
            out = JsonValue::make_object(std::move(members));
            return true;
        }
        for (;;) {
            if (at_ >= s_.size() || s_[at_] != '"') return fail("expected a member name");
            members.emplace_back();
            if (!string(members.back().first)) return false;
            skip_space();
            if (at_ >= s_.size() || s_[at_] != ':') return fail("expected ':'");
            ++at_;
            skip_space();
            if (!value(members.back().second, depth)) return false;
            skip_space();
            if (at_ >= s_.size()) return fail("unexpected end of text in an object");
            char c = s_[at_++];
            if (c == '}') break;
            if (c != ',') return --at_, fail("expected ',' or '}'");
            skip_space();
        }
        out = JsonValue::make_object(std::move(members));
        return true;
    }

    bool hex4(unsigned& code) {
        // The cursor is never past the end here, so the subtraction cannot wrap around.
        if (s_.size() - at_ < 4) return fail("short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= unsigned(c - 'A' + 10);
            else
                return fail("bad digit in a \\u escape");
        }
        return true;
    }

    // Writes one code point as one to four bytes, the first telling the length and the rest
    // carrying six bits each. 0x20AC takes the three-byte branch and becomes E2 82 AC.
    static void utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    bool escape(std::string& out) {
        if (at_ >= s_.size()) return fail("unexpected end of text in an escape");
        char c = s_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out.push_back(c);
                return true;
            case 'b':
                out.push_back('\b');
                return true;
            case 'f':
                out.push_back('\f');
                return true;
            case 'n':
                out.push_back('\n');
                return true;
            case 'r':
                out.push_back('\r');
                return true;
            case 't':
                out.push_back('\t');
                return true;
            case 'u':
                break;
            default:
                return --at_, fail("unknown escape");
        }
        unsigned cp = 0;
        if (!hex4(cp)) return false;
        // Code points above 0xFFFF are written as two escapes, a high half and then a low half.
        // Either half alone is no character, so it is refused instead of being encoded.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (s_.substr(at_, 2) != "\\u") return fail("lone high surrogate");
            at_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("bad low surrogate");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return fail("lone low surrogate");
        }
        utf8(out, cp);
        return true;
    }

    // Reads member names as well as string values, and appends, so the caller passes an empty
    // string.
    bool string(std::string& out) {
        ++at_;  // the opening quote
        for (;;) {
            if (at_ >= s_.size()) return fail("unexpected end of text in a string");
            // Unsigned, because bytes from 0x80 up could be negative as plain char and would then
            // be refused as control characters. They are copied unchanged.
            unsigned char c = static_cast<unsigned char>(s_[at_++]);
            if (c == '"') return true;
            if (c < 0x20) return --at_, fail("control character in a string");
            if (c == '\\') {
                if (!escape(out)) return false;
            } else {
                out.push_back(char(c));
            }
        }
    }

    // Walks the JSON grammar first and converts afterwards, so only the checked span reaches
    // from_chars.
    bool number(JsonValue& out) {
        std::size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        auto digits = [&] {
            std::size_t from = at_;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
            return at_ > from;
        };
        if (at_ >= s_.size()) return fail("unexpected end of text");
        // A leading zero stands alone. In "01" the number ends after the 0 and the caller then
        // fails on the 1.
        if (s_[at_] == '0')
            ++at_;
        else if (!digits())
            return fail("unexpected character");
        if (at_ < s_.size() && s_[at_] == '.') {
            ++at_;
            if (!digits()) return fail("expected digits after '.'");
        }
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
            if (!digits()) return fail("expected digits in the exponent");
        }
        double d = 0;
        auto r = std::from_chars(s_.data() + start, s_.data() + at_, d);
        // Out of range reads as infinity; keep the answer finite for whoever reads it.
        if (r.ec == std::errc::result_out_of_range) d = s_[start] == '-' ? -HUGE_VAL : HUGE_VAL;
        // from_chars leaves the result untouched when it is out of range, so without the infinity
        // set above, 1e999 would pass as 0. The cursor goes back so that the error names the start
        // of the number.
        if (!std::isfinite(d)) return at_ = start, fail("number out of range");
        out = JsonValue::make_number(d);
        return true;
    }

    std::string_view s_;
    const JsonLimits& limits_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

bool parse_json(std::string_view text, JsonValue& out, std::string& error,
                const JsonLimits& limits) {
    // Cleared before anything can fail, so an earlier answer does not survive an error. The text
    // must therefore not be a view into this same value.
    out = JsonValue::make_null();
    if (text.size() > limits.max_bytes) {
        error = cat("answer of ", text.size(), " bytes is over the limit of ", limits.max_bytes);
        return false;
    }
    Reader reader(text, limits);
    JsonValue v;
    if (!reader.document(v)) {
        error = reader.error();
        return false;
    }
    out = std::move(v);
    error.clear();
    return true;
}

}  // namespace vw
