#pragma once
// Type descriptors of the game's objects: a name, a parent and a factory, so the
// runtime can loop over an object and its children, test ancestry and make an
// instance from an object's name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Instance;

struct ObjectType {
  std::string name;
  const ObjectType* parent = nullptr;
  std::function<std::unique_ptr<Instance>()> make;

  // True when this type is `other` or one of its descendants.
  bool is_a(const ObjectType& other) const {
    for (const ObjectType* t = this; t; t = t->parent) {
      if (t == &other) return true;
    }
    return false;
  }
};

// Every object type the game has registered, by name. Types are code, so the
// registry is process-wide; rooms and instances live in an Engine.
class TypeRegistry {
 public:
  static TypeRegistry& get();
  void add(const ObjectType& t);
  const ObjectType* find(std::string_view name) const;
  const std::vector<const ObjectType*>& all() const { return types_; }

 private:
  std::vector<const ObjectType*> types_;
};

}  // namespace plat

// Declares the type descriptor of an object class. Put it first in the class body:
//   class button_back : public button_parent { OBJECT(button_back, button_parent) ... };
#define OBJECT(NAME, PARENT)                                                                  \
 public:                                                                                      \
  static const ::plat::ObjectType& static_type() {                                            \
    static const ::plat::ObjectType t{#NAME, &PARENT::static_type(),                          \
                                      []() -> std::unique_ptr<::plat::Instance> {             \
                                        return std::make_unique<NAME>();                      \
                                      }};                                                     \
    return t;                                                                                 \
  }                                                                                           \
  const ::plat::ObjectType& type() const override { return static_type(); }                   \
                                                                                              \
 private:
