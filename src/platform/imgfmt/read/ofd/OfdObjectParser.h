// Collects the PathObject and TextObject elements of a page content file
// while OfdDocument's XML walk passes by. An object that cannot be read
// (bad Boundary, damaged path data) is left out and logged; the rest of the
// page still draws.
#ifndef TALOMA_OFDOBJECTPARSER_H
#define TALOMA_OFDOBJECTPARSER_H

#include "OfdGraphics.h"

#include <QStringList>
#include <QXmlStreamAttributes>

#include <memory>

namespace imgfmt {

struct OfdPageContent;

// The style attributes of an object or DrawParam (LineWidth, Join, Cap,
// MiterLimit, DashOffset, DashPattern), marking each given one. False when
// one is damaged.
bool readOfdStyle(const QXmlStreamAttributes& attributes, OfdGraphicState& state);
// A FillColor or StrokeColor element; source (if given) keeps what it
// names for resolveOfdColors.
bool readOfdColor(const QXmlStreamAttributes& attributes, QColor& color,
                  OfdColorSource* source = nullptr);

class OfdObjectParser
{
public:
    explicit OfdObjectParser(OfdPageContent& page) : m_page(page) {}
    void start(const QStringList& stack, const QXmlStreamAttributes& attributes);
    void end(const QStringList& stack, const QString& text);
    int skipped() const { return m_skipped; }
    // The DrawParam of the Layer being read, for objects without their own.
    void setLayerDrawParam(const std::string& id) { m_layerDrawParam = id; }
    // The element whose objects are read: Content (pages, units) or
    // Appearance (annotations).
    void setContainer(const QString& name) { m_container = name; }

private:
    void beginObject(bool text, const QXmlStreamAttributes& attributes);
    void finishObject();
    OfdTextObject* clipText() const; // the Text clip area being read, if any
    void startChild(const QString& name, const QString& parent,
                    const QXmlStreamAttributes& attributes);

    OfdPageContent& m_page;
    std::unique_ptr<OfdPathObject> m_path;
    std::unique_ptr<OfdTextObject> m_text;
    OfdGraphicState* m_state = nullptr; // the object being read
    bool m_damaged = false;
    std::string m_layerDrawParam;
    QString m_container = QStringLiteral("Content");
    int m_skipped = 0;
};

} // namespace imgfmt

#endif
