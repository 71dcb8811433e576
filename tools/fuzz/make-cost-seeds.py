#!/usr/bin/env python3
"""Seeds that cost a careless reader much time or memory, for the PDF and
OFD fuzz targets. Every file is small; what it asks for is not.

    make-cost-seeds.py SEED_FOLDER    (writes SEED_FOLDER/pdf/*, SEED_FOLDER/ofd/*)

pdf/absurd-height.pdf       one image declaring 1 x 1000000000 pixels
pdf/absurd-both.pdf         one image declaring 200000 x 200000 pixels
pdf/many-pages.pdf          2000 pages drawing one shared image
ofd/shared-image-many.ofd   one page with 20000 image objects on one resource
ofd/nested.ofd              an OFD whose image resource is an OFD, three deep
ofd/many-pages.ofd          10000 pages sharing one content file
"""
import io
import os
import struct
import sys
import zipfile
import zlib

NS = 'xmlns:ofd="http://www.ofdspec.org/2016"'


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


# A 2 x 2 grey PNG, the one real picture every OFD seed refers to.
PNG = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 0, 0, 0, 0)) +
       png_chunk(b"IDAT", zlib.compress(b"\x00\x00\x80\x00\x80\x00")) + png_chunk(b"IEND", b""))


def pdf(objects):
    """A PDF of the given object bodies (object 1 is the catalogue)."""
    out = io.BytesIO()
    out.write(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(out.tell())
        out.write(b"%d 0 obj\n" % number + body + b"\nendobj\n")
    xref = out.tell()
    out.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
    for offset in offsets:
        out.write(b"%010d 00000 n \n" % offset)
    out.write(b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n"
              % (len(objects) + 1, xref))
    return out.getvalue()


def stream(dictionary, data):
    return b"<< %s /Length %d >>\nstream\n" % (dictionary, len(data)) + data + b"\nendstream"


def image_pdf(width, height):
    """One page drawing one grey image of the declared size, whose data is a
    few bytes of deflate that would unpack to far more."""
    data = zlib.compress(b"\x80" * 65536, 9)
    content = b"q 200 0 0 200 0 0 cm /Im0 Do Q"
    return pdf([
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
        b"/Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>",
        stream(b"", content),
        stream(b"/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
               b"/BitsPerComponent 8 /Filter /FlateDecode" % (width, height), data),
    ])


def many_pages_pdf(count):
    first_page = 5  # objects 1-4: catalogue, page tree, content, image
    kids = b" ".join(b"%d 0 R" % (first_page + i) for i in range(count))
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        # Page size and resources are inherited, so each page costs a line.
        b"<< /Type /Pages /Kids [" + kids + b"] /Count %d /MediaBox [0 0 100 100] "
        b"/Resources << /XObject << /Im0 4 0 R >> >> >>" % count,
        stream(b"", b"q 100 0 0 100 0 0 cm /Im0 Do Q"),
        stream(b"/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
               b"/BitsPerComponent 8", b"\x00\x80\x80\x00"),
    ]
    for _ in range(count):
        objects.append(b"<< /Type /Page /Parent 2 0 R /Contents 3 0 R >>")
    return pdf(objects)


def ofd(pages, page_contents, media):
    """An OFD package: pages is the list of (id, content file) entries,
    page_contents maps content files to their XML, media is (file, bytes)."""
    page_list = "".join(f'<ofd:Page ID="{pid}" BaseLoc="{loc}"/>' for pid, loc in pages)
    files = {
        "OFD.xml": f'<ofd:OFD {NS} Version="1.0"><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml'
                   f'</ofd:DocRoot></ofd:DocBody></ofd:OFD>',
        "Doc_0/Document.xml": f'<ofd:Document {NS}><ofd:CommonData><ofd:MaxUnitID>9</ofd:MaxUnitID>'
                              f'<ofd:PageArea><ofd:PhysicalBox>0 0 210 297</ofd:PhysicalBox>'
                              f'</ofd:PageArea><ofd:DocumentRes>DocumentRes.xml</ofd:DocumentRes>'
                              f'</ofd:CommonData><ofd:Pages>{page_list}</ofd:Pages></ofd:Document>',
        "Doc_0/DocumentRes.xml": f'<ofd:Res {NS} BaseLoc="Res"><ofd:MultiMedias>'
                                 f'<ofd:MultiMedia ID="5" Type="Image"><ofd:MediaFile>{media[0]}'
                                 f'</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias></ofd:Res>',
    }
    files.update(page_contents)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)
        z.writestr("Doc_0/Res/" + media[0], media[1])
    return out.getvalue()


def page_xml(images):
    objects = "".join(f'<ofd:ImageObject ID="{10 + i}" Boundary="0 0 210 297" '
                      f'CTM="210 0 0 297 0 0" ResourceID="5"/>' for i in range(images))
    return f'<ofd:Page {NS}><ofd:Content><ofd:Layer ID="6">{objects}</ofd:Layer>' \
           f'</ofd:Content></ofd:Page>'


def one_page_ofd(images, media):
    return ofd([(1, "Pages/Page_0/Content.xml")],
               {"Doc_0/Pages/Page_0/Content.xml": page_xml(images)}, media)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for kind in ("pdf", "ofd"):
        os.makedirs(os.path.join(root, kind), exist_ok=True)
    seeds = {
        "pdf/absurd-height.pdf": image_pdf(1, 1000000000),
        "pdf/absurd-both.pdf": image_pdf(200000, 200000),
        "pdf/many-pages.pdf": many_pages_pdf(2000),
        "ofd/shared-image-many.ofd": one_page_ofd(20000, ("Img_1.png", PNG)),
        "ofd/many-pages.ofd": ofd([(i + 1, "Pages/Page_0/Content.xml") for i in range(10000)],
                                  {"Doc_0/Pages/Page_0/Content.xml": page_xml(1)},
                                  ("Img_1.png", PNG)),
    }
    nested = one_page_ofd(1, ("Img_1.png", PNG))
    for _ in range(3):
        nested = one_page_ofd(4, ("Img_1.ofd", nested))
    seeds["ofd/nested.ofd"] = nested
    for name, data in seeds.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
