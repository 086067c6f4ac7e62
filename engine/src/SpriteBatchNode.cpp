/*
 * A parent node for sprites that share one texture. It turns away other children and gives the
 * batch's texture to a sprite that comes with a different one.
 */
#include "kestrel/SpriteBatchNode.h"

#include "kestrel/Log.h"
#include "kestrel/Sprite.h"
#include "kestrel/Texture.h"
#include "kestrel/TextureCache.h"

namespace kestrel {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, unsigned capacity) {
    return createWithTexture(TextureCache::shared().addImage(fileName), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, unsigned capacity) {
    return createAutoreleased<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture,
                                               capacity);
}

bool SpriteBatchNode::initWithTexture(Texture* texture, unsigned) {
    if (!Node::init()) return false;
    // Unlike Sprite, a batch makes no placeholder of its own: a null texture makes init fail.
    if (!texture) {
        KLOG("SpriteBatchNode: no texture");
        return false;
    }
    texture_ = texture;
    return true;
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        KLOG("SpriteBatchNode: only sprites can be added; child ignored");
        return;
    }
    // Textures are compared by address. Only the picture is replaced; the sprite keeps its
    // rectangle, which now selects a part of the batch's texture.
    if (sprite->getTexture() != texture_.get()) {
        KLOG("SpriteBatchNode: a child with another picture shows the batch's picture");
        sprite->setTexture(texture_.get());
    }
    Node::addChild(child, z, tag);
}

}  // namespace kestrel
