/*
 * Keeps the cascade layers as a tree stored in one vector and addressed by index, and turns it
 * into cascade ranks. Layers are only appended, so an index handed out earlier stays valid while
 * the vector grows.
 */
#include "sheet/layerorder.h"

#include <utility>

LayerOrder::LayerOrder()
    : m_layers(1)
{}

std::size_t LayerOrder::child(std::size_t parent, std::string_view name)
{
    for (std::size_t index : m_layers[parent].children)
        if (m_layers[index].name == name)
            return index;
    // m_layers[parent] is looked up again after this push, since growing the vector may move every
    // Layer.
    m_layers.push_back({std::string(name), {}, parent});
    m_layers[parent].children.push_back(m_layers.size() - 1);
    return m_layers.size() - 1;
}

std::size_t LayerOrder::Named(std::size_t parent, std::span<const std::string> path)
{
    std::size_t layer = parent;
    for (const std::string &name : path)
        layer = child(layer, name);
    return layer;
}

std::size_t LayerOrder::Anonymous(std::size_t parent)
{
    m_layers.push_back({{}, {}, parent});
    m_layers[parent].children.push_back(m_layers.size() - 1);
    return m_layers.size() - 1;
}

std::vector<int> LayerOrder::Ranks() const
{
    std::vector<int> ranks(m_layers.size());
    int next = 0;
    // Depth first, children before their parent, without recursion: layers may nest deeply.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{Unlayered, 0}};
    while (!stack.empty()) {
        // These references point into the stack, so child is advanced before emplace_back can move
        // its entries.
        auto &[layer, child] = stack.back();
        if (child < m_layers[layer].children.size()) {
            const std::size_t nextChild = m_layers[layer].children[child++];
            stack.emplace_back(nextChild, 0);
        } else {
            // If layer a holds b, b gets 0, a gets 1 and the unlayered root gets 2.
            ranks[layer] = next++;
            stack.pop_back();
        }
    }
    return ranks;
}

std::string LayerOrder::DottedName(std::size_t layer) const
{
    std::string name;
    for (; layer != Unlayered; layer = m_layers[layer].parent) {
        if (m_layers[layer].name.empty())
            return {};
        name = name.empty() ? m_layers[layer].name : m_layers[layer].name + "." + name;
    }
    return name;
}
