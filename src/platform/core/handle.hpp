#pragma once
// Generational handles. Every scene object and component owns a slot in its engine's
// HandleTable; Ref<T> remembers (table, slot, generation). Destroying a thing bumps the
// slot's generation at once, so every Ref to it turns false in the same instant, while the
// memory itself is freed at the end of the frame.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vw {

class Handled;

class HandleTable {
  public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 is never a live generation
    };

    Id add(Handled* target);
    void kill(Id id);  // the slot's handles turn false; the slot is reused later
    Handled* get(Id id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }

  private:
    struct Slot {
        Handled* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Base of everything a Ref can point at.
class Handled {
  public:
    Handled() = default;
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() = default;

    bool alive() const { return table_ && table_->get(id_) == this; }
    HandleTable* handle_table() const { return table_; }
    HandleTable::Id handle_id() const { return id_; }

  protected:
    void attach_handle(HandleTable& table) {
        table_ = &table;
        id_ = table.add(this);
    }
    void kill_handle() {
        if (table_) table_->kill(id_);
    }

  private:
    HandleTable* table_ = nullptr;
    HandleTable::Id id_{};
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: a raw pointer to a live thing converts naturally
        if (target) {
            table_ = target->handle_table();
            id_ = target->handle_id();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->get(id_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Same target (both dead compares equal to null).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

    void reset() { *this = Ref(); }

  private:
    HandleTable* table_ = nullptr;
    HandleTable::Id id_{};
};

}  // namespace vw
