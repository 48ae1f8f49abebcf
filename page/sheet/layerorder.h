#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The cascade layers of a page's style sheets, in the order they are first named. Rank()
// gives each layer its place: a layer's sublayers come before its own rules, and rules in
// no layer come after every layer.
class LayerOrder {
public:
    static constexpr std::size_t Unlayered = 0;

    LayerOrder();

    // The layer "a.b" inside `parent`, {"a", "b"}, made on first mention.
    std::size_t Named(std::size_t parent, std::span<const std::string> path);
    // A layer without a name: a new one each time.
    std::size_t Anonymous(std::size_t parent);
    // Higher wins among normal declarations; the order is reversed for !important ones.
    std::vector<int> Ranks() const;
    // The layer's name as a rule inside another could name it, "a.b"; empty for no layer,
    // and for one that is, or is inside, a layer without a name.
    std::string DottedName(std::size_t layer) const;

private:
    struct Layer {
        std::string name;
        std::vector<std::size_t> children;
        std::size_t parent = Unlayered;
    };
    std::size_t child(std::size_t parent, std::string_view name);

    std::vector<Layer> m_layers;
};
