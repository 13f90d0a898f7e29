/*
 * Makes the gallery's basic widgets out of engine components. Rect creates and places the object,
 * and Panel, Label and Button build on it by adding their graphics. Panel and Label turn
 * raycasting off, so they can lie over something tappable without taking its taps.
 */
#include "game/gallery/GalleryWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

engine::SceneObject* GalleryWidgets::Rect(engine::SceneObject* parent, const std::string& name,
                                          engine::Vector2 center, engine::Vector2 size) {
    // The object is created in the current engine, so one must be running before a widget is
    // built.
    engine::SceneObject* go = engine::Engine::Current().CreateObject(name, parent);
    engine::RectTransform& rect = engine::RectTransform::Of(*go);
    // Size and position are the only layout values set here; a caller that wants other anchors or
    // another pivot sets them afterwards, as the page list does.
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return go;
}

engine::SceneObject* GalleryWidgets::Panel(engine::SceneObject* parent, const std::string& name,
                                           engine::Vector2 center, engine::Vector2 size,
                                           engine::Color color) {
    engine::SceneObject* go = Rect(parent, name, center, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return go;
}

engine::Text* GalleryWidgets::Label(engine::SceneObject* parent, const std::string& name,
                                    engine::Vector2 center, engine::Vector2 size, const std::string& text,
                                    int fontSize, engine::Color color) {
    engine::SceneObject* go = Rect(parent, name, center, size);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Button relies on this: its label covers the whole button, and taps on the text have to reach
    // the button underneath.
    label->SetRaycastTarget(false);
    return label;
}

engine::SceneObject* GalleryWidgets::Button(engine::SceneObject* parent, const std::string& name,
                                            engine::Vector2 center, engine::Vector2 size,
                                            const std::string& label, engine::Color color,
                                            std::function<void()> onClick) {
    engine::SceneObject* go = Rect(parent, name, center, size);
    // Unlike Panel, the image keeps its raycast setting, since it is the surface to be tapped.
    go->AddComponent<engine::Image>()->SetColor(color);
    go->AddComponent<engine::Button>()->OnClick().AddListener(std::move(onClick));
    // The label has the button's own size and sits at its centre, so the text stays centred
    // whatever the size.
    Label(go, "label", {0, 0}, size, label, 22);
    return go;
}
