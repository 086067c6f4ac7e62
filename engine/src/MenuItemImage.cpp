/*
 * Turns picture file names into sprites and hands them to the node-based setup and setters. An
 * empty name stands for no picture and becomes null.
 */
#include "kestrel/MenuItemImage.h"

#include "kestrel/Sprite.h"

namespace kestrel {
namespace {
Node* pictureOf(const std::string& fileName) {
    return fileName.empty() ? nullptr : Sprite::create(fileName);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, MenuSelector selector) {
    return create(normalFile, selectedFile, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target,
                                     MenuSelector selector) {
    return createAutoreleased<MenuItemImage>(&MenuItemImage::initWithFiles, normalFile,
                                             selectedFile, disabledFile, target, selector);
}

// Fails when normalFile is empty, because initWithNodes refuses a null normal picture; the other
// two names may be empty.
bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Ref* target,
                                  MenuSelector selector) {
    return initWithNodes(pictureOf(normalFile), pictureOf(selectedFile), pictureOf(disabledFile),
                         target, selector);
}

// When no picture results, the current normal one stays, as an item cannot do without it.
void MenuItemImage::setNormalImageFile(const std::string& fileName) {
    if (Node* picture = pictureOf(fileName)) setNormalImage(picture);
}

// Here null is passed on: an empty name takes the selected picture away, and a selected item then
// shows the normal one.
void MenuItemImage::setSelectedImageFile(const std::string& fileName) {
    setSelectedImage(pictureOf(fileName));
}

}  // namespace kestrel
