#pragma once

#include <string>

#include "kestrel/Node.h"

namespace kestrel {

class Texture;

// A group of sprites that share one picture. The capacity is only a first
// size; the batch takes as many children as it is given.
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(const std::string& fileName, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, unsigned capacity = 29);
    virtual bool initWithTexture(Texture* texture, unsigned capacity);

    Texture* getTexture() const { return texture_.get(); }

    // Only sprites; they show the batch's picture.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

  protected:
    SpriteBatchNode() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

  private:
    RefPtr<Texture> texture_;
};

}  // namespace kestrel
