// Writing parsed parts back and copying them: the bytes are libxml2's own serialisation,
// whatever the tree holds, and a copy reads back as its original.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <filesystem>
#include <string>

#include "kelvo/data_dir.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"

namespace {

namespace fs = std::filesystem;
namespace xml = kelvo::ooxml::xml;
namespace zip_package = kelvo::ooxml::zip_package;

// What xmlDocDumpMemoryEnc writes for a copy of the document declared as dump() declares
// it (version 1.0, standalone); dump() leaves the document itself as it is.
std::string libxml_dump(const xml::Document& doc) {
    xmlDocPtr d = xmlCopyDoc(doc.doc(), 1);
    d->standalone = 1;
    xmlFree(const_cast<xmlChar*>(d->version));
    d->version = xmlStrdup(reinterpret_cast<const xmlChar*>("1.0"));
    xmlChar* buf = nullptr;
    int len = 0;
    xmlDocDumpMemoryEnc(d, &buf, &len, "UTF-8");
    std::string out(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(len));
    xmlFree(buf);
    xmlFreeDoc(d);
    return out;
}

void expect_libxml_bytes(const xml::Document& doc, const std::string& what) {
    const std::string ours = doc.dump();
    EXPECT_EQ(ours, libxml_dump(doc)) << what;
}

TEST(XmlDump, WritesWhatLibxmlWritesForEveryKindOfContent) {
    const std::string cases[] = {
        // namespaces: default, prefixed, declared below the root, the xml prefix
        R"(<?xml version="1.0" encoding="UTF-8"?><a xmlns="urn:a" xmlns:p="urn:p"><p:b xml:space="preserve" p:x="1"/>)"
        R"(<c xmlns:q="urn:q"><q:d/></c></a>)",
        // escapes in text and attribute values, white space, Korean, characters beyond the BMP
        "<?xml version=\"1.0\"?><a t=\"&lt;&gt;&amp;&quot;'&#9;&#10;&#13; 근로 \xF0\x9F\x98\x80\">"
        "&lt;x&gt; &amp; ' \" \t\n&#13;\r\n 서약서 \xF0\x9F\x98\x80</a>",
        // comments, processing instructions before, inside and after the root; empty elements
        "<?xml version=\"1.0\" standalone=\"no\"?><!--head--><?pi data?><a><!-- in --><?empty?><b></b><c/>"
        "<d> </d></a><!--tail-->",
        // parts that libxml2 writes itself: CDATA, character data next to it
        "<?xml version=\"1.0\"?><a>x<![CDATA[<raw> ]]>y</a>",
        // no declaration at all, a different declared encoding
        "<a b=\"1\"/>",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>ok</a>",
    };
    for (const std::string& c : cases) expect_libxml_bytes(xml::Document::parse(c, c), c);

    // Values set by the program: attribute values taken literally, content sanitised.
    xml::Document doc = xml::Document::parse("<a xmlns=\"urn:a\"><b/></a>", "test");
    xmlNodePtr b = doc.root()->children;
    xml::set_attribute(b, "v", "tab\there\nline\rcr \"q\" <&> 값");
    xml::set_content(b, "x < y & z > w\r\n\t 값 \x01");
    xml::set_attribute(xml::append_element(doc.root(), "empty"), "e", "");
    expect_libxml_bytes(doc, "edited");
}

TEST(XmlCopy, CopiesReadBackAsTheOriginalAndChangeAlone) {
    const std::string cases[] = {
        // namespaces declared on the root and below, one redeclared; the xml prefix; an r:id
        R"(<?xml version="1.0"?><a xmlns="urn:a" xmlns:p="urn:p" xmlns:r="urn:r"><p:b xml:space="preserve" p:x="1" r:id="r1">)"
        R"(t &amp; u</p:b><c xmlns:p="urn:other"><p:d p:y="2"/></c><e/>x</a>)",
        // what the copy leaves to libxml2: a comment before the root, CDATA, xml:id
        "<?xml version=\"1.0\"?><!--c--><a><b xml:id=\"i\"><![CDATA[<x>]]></b></a>",
    };
    for (const std::string& c : cases) {
        const xml::Document original = xml::Document::parse(c, c);
        const std::string bytes = original.dump();
        xml::Document copy = original.copy();
        EXPECT_EQ(copy.dump(), bytes) << c;
        // A copy of a copy, edited: new names, an xml:space of its own; the others stay.
        xml::Document again = copy.copy();
        xmlNodePtr added = xml::append_element(again.root(), "added");
        xml::set_attribute(added, "v", "1");
        xml::set_content(added, "새 값");
        xmlNodeSetSpacePreserve(added, 1);
        xml::set_attribute(again.root(), "changed", "yes");
        EXPECT_NE(again.dump(), bytes) << c;
        EXPECT_EQ(copy.dump(), bytes) << c;
        EXPECT_EQ(original.dump(), bytes) << c;
        EXPECT_EQ(xml::Document::parse(again.dump(), "again").dump(), again.dump()) << c;
    }
}

TEST(XmlDump, EveryPartOfTheTemplatesIsWrittenAndCopiedAsParsed) {
    int parts = 0;
    for (const auto& f : fs::recursive_directory_iterator(kelvo::templates_dir())) {
        const std::string ext = f.path().extension().string();
        if (!f.is_regular_file() || (ext != ".hwpx" && ext != ".xlsx")) continue;
        for (const zip_package::Entry& e : zip_package::read(f.path()).entries) {
            const bool is_xml = e.name.ends_with(".xml") || e.name.ends_with(".rels") || e.name.ends_with(".hpf");
            if (!is_xml) continue;
            const xml::Document part = xml::Document::parse(e.data, e.name);
            expect_libxml_bytes(part, f.path().string() + " " + e.name);
            EXPECT_EQ(part.copy().dump(), part.dump()) << f.path().string() + " " + e.name;
            ++parts;
        }
    }
    EXPECT_GT(parts, 30);
}

}  // namespace
