<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>AboutText</name>
        <message>
            <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version: %2&lt;/p&gt;</source>
            <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version: %2&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
            <translation>Please go to 'Menu Bar -&gt;Scan' to select a device</translation>
        </message>
        <message>
            <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;DriverVer: %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Vendor: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;Vendor: %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Copyright: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;Copyright: %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company website: &lt;a href=%1&gt;%1&lt;/p&gt;</source>
            <translation>&lt;p&gt;Company website: &lt;a href=%1&gt;%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company address: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;Company address: %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company telephone: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;Company telephone: %1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company GPS: &lt;a href=%1&gt;%2&lt;/p&gt;</source>
            <translation>&lt;p&gt;Company GPS: &lt;a href=%1&gt;%2&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Baidu map access</source>
            <translation>Baidu map access</translation>
        </message>
    </context>
    <context>
        <name>DeviceChooserDialog</name>
        <message>
            <source>Select device</source>
            <translation>Select device</translation>
        </message>
        <message>
            <source>Vendor</source>
            <translation>Vendor</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>Model</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>Connection</translation>
        </message>
        <message>
            <source>Searching for devices...</source>
            <translation>Searching for devices...</translation>
        </message>
        <message>
            <source>Search again</source>
            <translation>Search again</translation>
        </message>
    </context>
    <context>
        <name>DeviceUser</name>
        <message>
            <source>Select log file path</source>
            <translation>Select log file path</translation>
        </message>
        <message>
            <source>text(*.txt)</source>
            <translation>Text(*.txt)</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Admin</name>
        <message>
            <source>Account sign in</source>
            <translation>Account sign in</translation>
        </message>
        <message>
            <source>Account:</source>
            <translation>Account:</translation>
        </message>
        <message>
            <source>Administrator</source>
            <translation>Administrator</translation>
        </message>
        <message>
            <source>password:</source>
            <translation>password:</translation>
        </message>
        <message>
            <source>Show password</source>
            <translation>Show password</translation>
        </message>
        <message>
            <source>Sign In</source>
            <translation>Sign In</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Type password</source>
            <translation>Type password</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Password incorrect. Please try again.</source>
            <translation>Password incorrect. Please try again.</translation>
        </message>
    </context>
    <context>
        <name>Dialog_AquireInto</name>
        <message>
            <source>Batch scanning</source>
            <translation>Batch scanning</translation>
        </message>
        <message>
            <source>configuration scheme management</source>
            <translation>Scheme management</translation>
        </message>
        <message>
            <source>existing configuration scheme</source>
            <translation>Existing schemes</translation>
        </message>
        <message>
            <source>found scheme</source>
            <translation>New scheme</translation>
        </message>
        <message>
            <source>change name</source>
            <translation>Rename</translation>
        </message>
        <message>
            <source>delete</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>delete all configurations</source>
            <translation>Delete all schemes</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Restore Defaults</source>
            <translation>Restore Defaults</translation>
        </message>
        <message>
            <source>Directory</source>
            <translation>Directory</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Use subfolder based on current date</source>
            <translation>Use subfolder based on current date</translation>
        </message>
        <message>
            <source>Use subfolder based on blank pages</source>
            <translation>Use subfolder based on blank pages</translation>
        </message>
        <message>
            <source>Use subfolder based on image color type</source>
            <translation>Use subfolder based on image color type</translation>
        </message>
        <message>
            <source>File name</source>
            <translation>File name</translation>
        </message>
        <message>
            <source>File name index</source>
            <translation>File name index</translation>
        </message>
        <message>
            <source>Start index</source>
            <translation>Start index</translation>
        </message>
        <message>
            <source>Digit(s)</source>
            <translation>Digit(s)</translation>
        </message>
        <message>
            <source>e.g. 'DARera001'</source>
            <translation>e.g. 'DARera001'</translation>
        </message>
        <message>
            <source>Even and odd pages</source>
            <translation>Even and odd pages</translation>
        </message>
        <message>
            <source>Odd pages</source>
            <translation>Odd pages</translation>
        </message>
        <message>
            <source>Even pages</source>
            <translation>Even pages</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Format</translation>
        </message>
        <message>
            <source>JPG - JPG / JFIF(*.jpg)</source>
            <translation>JPG - JPG / JFIF(*.jpg)</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap(*.bmp)</source>
            <translation>BMP - Windows Bitmap(*.bmp)</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics(*.png)</source>
            <translation>PNG - Portable Network Graphics(*.png)</translation>
        </message>
        <message>
            <source>PPM - Portable Pixmap(*.ppm)</source>
            <translation>PPM - Portable Pixmap(*.ppm)</translation>
        </message>
        <message>
            <source>PGM - Portable Greymap(*.pgm)</source>
            <translation>PGM - Portable Greymap(*.pgm)</translation>
        </message>
        <message>
            <source>PBM - Portable Bitmap(*.pbm)</source>
            <translation>PBM - Portable Bitmap(*.pbm)</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6(*.tif)</source>
            <translation>TIF - TIFF Revision 6(*.tif)</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format(*.pdf)</source>
            <translation>PDF - Portable Document Format(*.pdf)</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format(*.gif)</source>
            <translation>GIF - Graphics Interchange Format(*.gif)</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
            <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
        </message>
        <message>
            <source>Compression option</source>
            <translation>Compression option</translation>
        </message>
        <message>
            <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
            <translation>Save as multipages (TIFF/PDF/OFD/GIF)</translation>
        </message>
        <message>
            <source>所有页</source>
            <translation>All pages</translation>
        </message>
        <message>
            <source>用户自定义页数</source>
            <translation>User-defined page count</translation>
        </message>
        <message>
            <source>Ok and Scan</source>
            <translation>OK and Scan</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>default scheme</source>
            <translation>Default scheme</translation>
        </message>
        <message>
            <source>e.g. '%1%2'</source>
            <translation>e.g. '%1%2'</translation>
        </message>
        <message>
            <source>A scheme name cannot consist of spaces only.</source>
            <translation>A scheme name cannot consist of spaces only.</translation>
        </message>
        <message>
            <source>A scheme name cannot contain a comma.</source>
            <translation>A scheme name cannot contain a comma.</translation>
        </message>
        <message>
            <source>This name is used by the program's own settings. Please choose another.</source>
            <translation>This name is used by the program's own settings. Please choose another.</translation>
        </message>
        <message>
            <source>The configuration scheme already exists</source>
            <translation>The configuration scheme already exists</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>Prompt</translation>
        </message>
        <message>
            <source>Browse directory</source>
            <translation>Browse directory</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ClrCache</name>
        <message>
            <source>Dialog</source>
            <translation>Cache</translation>
        </message>
        <message>
            <source>Cache path:</source>
            <translation>Cache path:</translation>
        </message>
        <message>
            <source>Cache occupied space:</source>
            <translation>Cache occupied space:</translation>
        </message>
        <message>
            <source>Number of files:</source>
            <translation>Number of files:</translation>
        </message>
        <message>
            <source>Clear Cache</source>
            <translation>Clear Cache</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>No cached file is available</source>
            <translation>No cached file is available</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
            <translation>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</translation>
        </message>
        <message>
            <source>Cache clear successfully.</source>
            <translation>Cache cleared successfully.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Cache clear failed or incompletely clear.</source>
            <translation>Cache clear failed or incompletely clear.</translation>
        </message>
        <message>
            <source>Browse directory</source>
            <translation>Browse directory</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>tips</translation>
        </message>
        <message>
            <source>directory can not be empty</source>
            <translation>directory can not be empty</translation>
        </message>
        <message>
            <source>create cachePath failed: </source>
            <translation>create cachePath failed: </translation>
        </message>
    </context>
    <context>
        <name>Dialog_Export</name>
        <message>
            <source>Export</source>
            <translation>Export</translation>
        </message>
        <message>
            <source>Page Range</source>
            <translation>Page Range</translation>
        </message>
        <message>
            <source>Chosen Pages</source>
            <translation>Chosen Pages</translation>
        </message>
        <message>
            <source>All Pages</source>
            <translation>All Pages</translation>
        </message>
        <message>
            <source>Nominate Pages(example:1,3,6 or 3-6)</source>
            <translation>Nominate Pages(example:1,3,6 or 3-6)</translation>
        </message>
        <message>
            <source>Page:</source>
            <translation>Page:</translation>
        </message>
        <message>
            <source>
Input is not valid.
Page range will be "Chosen Pages".
</source>
            <translation>
Input is not valid.
Page range will be "Chosen Pages".
</translation>
        </message>
        <message>
            <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
            <translation>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</translation>
        </message>
        <message>
            <source>Ocr type:</source>
            <translation>Ocr type:</translation>
        </message>
        <message>
            <source>Compression Option</source>
            <translation>Compression Option</translation>
        </message>
        <message>
            <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
            <translation>Input is not valid.
Page range will be 'Chosen Pages'.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>The file name is too long. Please choose a shorter name.</source>
            <translation>The file name is too long. Please choose a shorter name.</translation>
        </message>
        <message>
            <source>JPG - JPEG / JFIF</source>
            <translation>JPG - JPEG / JFIF</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap</source>
            <translation>BMP - Windows Bitmap</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics</source>
            <translation>PNG - Portable Network Graphics</translation>
        </message>
        <message>
            <source>PPM - Portable PixMap</source>
            <translation>PPM - Portable PixMap</translation>
        </message>
        <message>
            <source>PGM - Portable GreyMap</source>
            <translation>PGM - Portable GreyMap</translation>
        </message>
        <message>
            <source>PBM - Portable BitMap</source>
            <translation>PBM - Portable BitMap</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6</source>
            <translation>TIF - TIFF Revision 6</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format</source>
            <translation>PDF - Portable Document Format</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document</source>
            <translation>OFD - Open Fixed-layout Document</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format</source>
            <translation>GIF - Graphics Interchange Format</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format</source>
            <translation>OCR-&gt;PDF - Portable Document Format</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document</source>
            <translation>OCR-&gt;OFD - Open Fixed-layout Document</translation>
        </message>
        <message>
            <source>OCR-&gt;RTF - Rich Text Format</source>
            <translation>OCR-&gt;RTF - Rich Text Format</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ExportImageFile</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>stop</translation>
        </message>
        <message>
            <source>export failed: </source>
            <translation>export failed: </translation>
        </message>
        <message>
            <source>export stopped: %1 of %2 files exported, %3 written</source>
            <translation>export stopped: %1 of %2 files exported, %3 written</translation>
        </message>
        <message>
            <source>export succeed</source>
            <translation>export succeed</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>tip</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Feedback</name>
        <message>
            <source>feedback</source>
            <translation>feedback</translation>
        </message>
        <message>
            <source>feedback:</source>
            <translation>feedback:</translation>
        </message>
        <message>
            <source>Please leave your valuable comments and suggestions (required field).</source>
            <translation>Please leave your valuable comments and suggestions (required field).</translation>
        </message>
        <message>
            <source>contact:</source>
            <translation>contact:</translation>
        </message>
        <message>
            <source>Please leave your phone number, QQ or email address (required field).</source>
            <translation>Please leave your phone number, QQ or email address (required field).</translation>
        </message>
        <message>
            <source>submit</source>
            <translation>submit</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>cancel</translation>
        </message>
        <message>
            <source>error</source>
            <translation>error</translation>
        </message>
        <message>
            <source>Comments and suggestions cannot be empty.</source>
            <translation>Comments and suggestions cannot be empty.</translation>
        </message>
        <message>
            <source>The contact information column cannot be empty.</source>
            <translation>The contact information column cannot be empty.</translation>
        </message>
        <message>
            <source>submit failed.</source>
            <translation>submit failed.</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>tip</translation>
        </message>
        <message>
            <source>submit succeed.</source>
            <translation>submit succeed.</translation>
        </message>
        <message>
            <source>It has not been sent yet: it was kept in %1 and will be sent when the service can be reached.</source>
            <translation>It has not been sent yet: it was kept in %1 and will be sent when the service can be reached.</translation>
        </message>
    </context>
    <context>
        <name>Dialog_FullScreen</name>
        <message>
            <source>Full Screen</source>
            <translation>Full Screen</translation>
        </message>
        <message>
            <source>Exit fullscreen</source>
            <translation>Exit full screen</translation>
        </message>
        <message>
            <source>Left</source>
            <translation>Left</translation>
        </message>
        <message>
            <source>Ctrl+Left</source>
            <translation>Ctrl+Left</translation>
        </message>
        <message>
            <source>Ctrl+Right</source>
            <translation>Ctrl+Right</translation>
        </message>
        <message>
            <source>Right</source>
            <translation>Right</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImageEditor</name>
        <message>
            <source>Dialog_ImageEditor</source>
            <translation>Image Editor</translation>
        </message>
        <message>
            <source>Rect</source>
            <translation>Rectangle</translation>
        </message>
        <message>
            <source>rect</source>
            <translation>Rectangle</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>Ellipse</translation>
        </message>
        <message>
            <source>ellipse</source>
            <translation>Ellipse</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>line</source>
            <translation>Line</translation>
        </message>
        <message>
            <source>Pen</source>
            <translation>Pen</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>Arrow</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>Arrow</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>color</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>LineWidth</source>
            <translation>Line width</translation>
        </message>
        <message>
            <source>TextSize</source>
            <translation>Text size</translation>
        </message>
        <message>
            <source>Zoomin</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>zoomin</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>Fit</source>
            <translation>Fit</translation>
        </message>
        <message>
            <source>fit</source>
            <translation>Fit to window</translation>
        </message>
        <message>
            <source>1:1</source>
            <translation>1:1</translation>
        </message>
        <message>
            <source>100%</source>
            <translation>100%</translation>
        </message>
        <message>
            <source>Zoomout</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>zoomout</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Ctrl+Z</source>
            <translation>Ctrl+Z</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>%1 pix</source>
            <translation>%1 pix</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImageInfo</name>
        <message>
            <source>Image information</source>
            <translation>Image information</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>File</source>
            <translation>File</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>Image</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImgProc_Adjust</name>
        <message>
            <source>Adjust</source>
            <translation>Adjust</translation>
        </message>
        <message>
            <source>Show preview</source>
            <translation>Show preview</translation>
        </message>
        <message>
            <source>Before</source>
            <translation>Before</translation>
        </message>
        <message>
            <source>After</source>
            <translation>After</translation>
        </message>
        <message>
            <source>Apply to image</source>
            <translation>Apply to image</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>restore default</source>
            <translation>Restore Defaults</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImgProc_AutoCrop</name>
        <message>
            <source>Image crop</source>
            <translation>Image crop</translation>
        </message>
        <message>
            <source>Auto crop</source>
            <translation>Auto crop</translation>
        </message>
        <message>
            <source>Auto correct skew</source>
            <translation>Auto correct skew</translation>
        </message>
        <message>
            <source>Fill black frame type</source>
            <translation>Fill black frame type</translation>
        </message>
        <message>
            <source>Convex polygon</source>
            <translation>Convex polygon</translation>
        </message>
        <message>
            <source>Concave polygon</source>
            <translation>Concave polygon</translation>
        </message>
        <message>
            <source>Auto Color</source>
            <translation>Auto Color</translation>
        </message>
        <message>
            <source>Default Color</source>
            <translation>Default Color</translation>
        </message>
        <message>
            <source>Advanced parameters</source>
            <translation>Advanced parameters</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>Threshold</translation>
        </message>
        <message>
            <source>Anti background noise</source>
            <translation>Anti background noise</translation>
        </message>
        <message>
            <source>Edge indent</source>
            <translation>Edge indent</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>restore default</source>
            <translation>Restore Defaults</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Input</name>
        <message>
            <source>configuration scheme name change</source>
            <translation>Rename configuration</translation>
        </message>
        <message>
            <source>输入：</source>
            <translation>Enter:</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>Prompt</translation>
        </message>
        <message>
            <source>The content can not be empty</source>
            <translation>The content cannot be empty</translation>
        </message>
    </context>
    <context>
        <name>Dialog_InsertIndex</name>
        <message>
            <source>Insert index selection</source>
            <translation>Insert selected items</translation>
        </message>
        <message>
            <source>Insert location</source>
            <translation>Insert position</translation>
        </message>
        <message>
            <source>Before first page</source>
            <translation>Before the first page</translation>
        </message>
        <message>
            <source>Before current page</source>
            <translation>Before current page</translation>
        </message>
        <message>
            <source>After current page</source>
            <translation>After current page</translation>
        </message>
        <message>
            <source>After last page</source>
            <translation>After the last page</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>Dialog_LogManager</name>
        <message>
            <source>Dialog</source>
            <translation>Log files</translation>
        </message>
        <message>
            <source>Directory...</source>
            <translation>Directory...</translation>
        </message>
        <message>
            <source>File Type:</source>
            <translation>File Type:</translation>
        </message>
        <message>
            <source>All(*.*)</source>
            <translation>All(*.*)</translation>
        </message>
        <message>
            <source>Image(*.jpg,*.bmp,*.png,*.tif)</source>
            <translation>Image(*.jpg,*.bmp,*.png,*.tif)</translation>
        </message>
        <message>
            <source>PDF(*.pdf)</source>
            <translation>PDF(*.pdf)</translation>
        </message>
        <message>
            <source>Text(*.txt)</source>
            <translation>Text(*.txt)</translation>
        </message>
        <message>
            <source>Config(*.ini,*.xml)</source>
            <translation>Config(*.ini,*.xml)</translation>
        </message>
        <message>
            <source>Website(*.html)</source>
            <translation>Website(*.html)</translation>
        </message>
        <message>
            <source>XMlog(*.XMLog)</source>
            <translation>XMlog(*.XMLog)</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>Export...</source>
            <translation>Export...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Please select file in the list.</source>
            <translation>Please select file in the list.</translation>
        </message>
        <message>
            <source>Choose saving path</source>
            <translation>Choose saving path</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Log files export finished.</source>
            <translation>Log files export finished.</translation>
        </message>
        <message>
            <source>%1 (a file of this name is already there)</source>
            <translation>%1 (a file of this name is already there)</translation>
        </message>
        <message>
            <source>These log files were not exported:
%1</source>
            <translation>These log files were not exported:
%1</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>All log files will be cleared.
Continue to clear?</source>
            <translation>All log files will be cleared.
Continue to clear?</translation>
        </message>
        <message>
            <source>All log files cleared.</source>
            <translation>All log files cleared.</translation>
        </message>
        <message>
            <source>These log files could not be deleted:
%1</source>
            <translation>These log files could not be deleted:
%1</translation>
        </message>
    </context>
    <context>
        <name>Dialog_MoveTo</name>
        <message>
            <source>move to</source>
            <translation>Move to</translation>
        </message>
        <message>
            <source>target index: </source>
            <translation>Target location: </translation>
        </message>
    </context>
    <context>
        <name>Dialog_MultiRotate</name>
        <message>
            <source>Multiple rotation</source>
            <translation>Multiple rotation</translation>
        </message>
        <message>
            <source>Rotation</source>
            <translation>Rotation</translation>
        </message>
        <message>
            <source>90°</source>
            <translation>90°</translation>
        </message>
        <message>
            <source>180°</source>
            <translation>180°</translation>
        </message>
        <message>
            <source>-90°</source>
            <translation>-90°</translation>
        </message>
        <message>
            <source>Pages</source>
            <translation>Pages</translation>
        </message>
        <message>
            <source>Current page</source>
            <translation>Current page</translation>
        </message>
        <message>
            <source>Selected pages</source>
            <translation>Selected pages</translation>
        </message>
        <message>
            <source>All odd pages</source>
            <translation>All odd pages</translation>
        </message>
        <message>
            <source>All even pages</source>
            <translation>All even pages</translation>
        </message>
        <message>
            <source>All pages</source>
            <translation>All pages</translation>
        </message>
        <message>
            <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
            <translation>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>Dialog_MultiRotateImageFile</name>
        <message>
            <source>Dialog</source>
            <translation>Rotating</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>Stop</translation>
        </message>
        <message>
            <source>operation success</source>
            <translation>Operation succeeded</translation>
        </message>
        <message>
            <source>multirotate operation failed: </source>
            <translation>Multiple rotation failed: </translation>
        </message>
        <message>
            <source>tip</source>
            <translation>Tip</translation>
        </message>
    </context>
    <context>
        <name>Dialog_OpenImageIndex</name>
        <message>
            <source>Open Page</source>
            <translation>Jump to...</translation>
        </message>
        <message>
            <source>pageIndex:</source>
            <translation>Page number:</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>Dialog_PasswordChange</name>
        <message>
            <source>Change password</source>
            <translation>Change password</translation>
        </message>
        <message>
            <source>Old password:</source>
            <translation>Old password:</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>New password:</translation>
        </message>
        <message>
            <source>Confirm new password:</source>
            <translation>Confirm new password:</translation>
        </message>
        <message>
            <source>Show password</source>
            <translation>Show password</translation>
        </message>
        <message>
            <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
            <translation>Password only allowed to use numbers, English and special characters.
Password length should be between 8 and 20 characters.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Type old password</source>
            <translation>Type old password</translation>
        </message>
        <message>
            <source>Type new password</source>
            <translation>Type new password</translation>
        </message>
        <message>
            <source>Retype new password</source>
            <translation>Retype new password</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Old password incorrect.
Please try again.</source>
            <translation>Old password incorrect.
Please try again.</translation>
        </message>
        <message>
            <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
            <translation>New password and confirm password are not matched.
Please make sure the two passwords are the same.</translation>
        </message>
        <message>
            <source>Password only allowed to use numbers, English and special characters.</source>
            <translation>Password only allowed to use numbers, English and special characters.</translation>
        </message>
    </context>
    <context>
        <name>Dialog_SaveAs</name>
        <message>
            <source>Save As</source>
            <translation>Save As</translation>
        </message>
        <message>
            <source>Compression Option</source>
            <translation>Compression Options</translation>
        </message>
        <message>
            <source>Use subfolder based on current date</source>
            <translation>Use a subfolder named by the current date</translation>
        </message>
        <message>
            <source>Ocr type:</source>
            <translation>OCR type:</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>Prompt</translation>
        </message>
        <message>
            <source>find savePath in thumbnail</source>
            <translation>Image name already exists in the list</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>%1 is a folder. Please choose another name.</source>
            <translation>%1 is a folder. Please choose another name.</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>%1 already exists.
Do you want to replace it?</source>
            <translation>%1 already exists.
Do you want to replace it?</translation>
        </message>
        <message>
            <source>JPG - JPEG / JFIF(*.jpg)</source>
            <translation>JPG - JPEG / JFIF(*.jpg)</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap(*.bmp)</source>
            <translation>BMP - Windows Bitmap(*.bmp)</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics(*.png)</source>
            <translation>PNG - Portable Network Graphics(*.png)</translation>
        </message>
        <message>
            <source>PPM - Portable PixMap(*.ppm)</source>
            <translation>PPM - Portable PixMap(*.ppm)</translation>
        </message>
        <message>
            <source>PGM - Portable GreyMap(*.pgm)</source>
            <translation>PGM - Portable GreyMap(*.pgm)</translation>
        </message>
        <message>
            <source>PBM - Portable BitMap(*.pbm)</source>
            <translation>PBM - Portable BitMap(*.pbm)</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6(*.tif)</source>
            <translation>TIF - TIFF Revision 6(*.tif)</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format(*.pdf)</source>
            <translation>PDF - Portable Document Format(*.pdf)</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OFD - Open Fixed-layout Document(*.ofd)</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format(*.gif)</source>
            <translation>GIF - Graphics Interchange Format(*.gif)</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
            <translation>OCR-&gt;PDF - Portable Document Format(*.pdf)</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</translation>
        </message>
        <message>
            <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
            <translation>OCR-&gt;RTF - Rich Text Format(*.rtf)</translation>
        </message>
        <message>
            <source>%1 names no file. Please type a file name.</source>
            <translation>%1 names no file. Please type a file name.</translation>
        </message>
        <message>
            <source>The folder %1 does not exist. Please choose an existing folder.</source>
            <translation>The folder %1 does not exist. Please choose an existing folder.</translation>
        </message>
    </context>
    <context>
        <name>Dialog_SaveMessageBox</name>
        <message>
            <source>Dialog</source>
            <translation>Ask</translation>
        </message>
        <message>
            <source>modified, save it?</source>
            <translation>Image modified, save changes?</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Yes</translation>
        </message>
        <message>
            <source>save, do not remind again</source>
            <translation>Save and do not prompt again</translation>
        </message>
        <message>
            <source>No</source>
            <translation>No</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ServiceSettings</name>
        <message>
            <source>Online service</source>
            <translation>Online service</translation>
        </message>
        <message>
            <source>Service address:</source>
            <translation>Service address:</translation>
        </message>
        <message>
            <source>Feedback, upgrade questions and reports go to this address. Leave it empty to keep reports on this computer.</source>
            <translation>Feedback, upgrade questions and reports go to this address. Leave it empty to keep reports on this computer.</translation>
        </message>
        <message>
            <source>Send usage reports (program and scanner events) to the service</source>
            <translation>Send usage reports (program and scanner events) to the service</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>ok</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>cancel</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
    </context>
    <context>
        <name>Dialog_WaitingOcr</name>
        <message>
            <source>Processing ocr...</source>
            <translation>Recognising text...</translation>
        </message>
        <message>
            <source>Ocr in progress, please wait...</source>
            <translation>Text recognition in progress, please wait...</translation>
        </message>
    </context>
    <context>
        <name>Dialog_WriteSettings</name>
        <message>
            <source>Write Settings</source>
            <translation>Write Settings</translation>
        </message>
        <message>
            <source>Compression for black&amp;white picture</source>
            <translation>Compression for black-and-white pictures</translation>
        </message>
        <message>
            <source>None</source>
            <translation>None</translation>
        </message>
        <message>
            <source>LZW</source>
            <translation>LZW</translation>
        </message>
        <message>
            <source>CCITT G4</source>
            <translation>CCITT G4</translation>
        </message>
        <message>
            <source>Compression for color picture</source>
            <translation>Compression for color and grayscale pictures</translation>
        </message>
        <message>
            <source>JPEG</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Quality</source>
            <translation>Quality</translation>
        </message>
        <message>
            <source>Lowest</source>
            <translation>Lowest</translation>
        </message>
        <message>
            <source>Best</source>
            <translation>Best</translation>
        </message>
    </context>
    <context>
        <name>Dialog_updateProgress</name>
        <message>
            <source>Dialog</source>
            <translation>Dialog</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>stop</translation>
        </message>
    </context>
    <context>
        <name>Dialog_upgrade</name>
        <message>
            <source>upgrade online</source>
            <translation>upgrade online</translation>
        </message>
        <message>
            <source>upgrade the latest version</source>
            <translation>upgrade the latest version</translation>
        </message>
    </context>
    <context>
        <name>GraphicsScene</name>
        <message>
            <source>SongTi</source>
            <translation>SongTi</translation>
        </message>
    </context>
    <context>
        <name>ImageInfoFacts</name>
        <message>
            <source>Mono</source>
            <translation>Mono</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>Gray</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>Not supported</source>
            <translation>Not supported</translation>
        </message>
        <message>
            <source>File name</source>
            <translation>File name</translation>
        </message>
        <message>
            <source>File path</source>
            <translation>File path</translation>
        </message>
        <message>
            <source>File size</source>
            <translation>File size</translation>
        </message>
        <message>
            <source>Creation date/time</source>
            <translation>Creation date/time</translation>
        </message>
        <message>
            <source>Modified date/time</source>
            <translation>Modified date/time</translation>
        </message>
        <message>
            <source>Accessed date/time</source>
            <translation>Accessed date/time</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>Format</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>Width</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>Height</translation>
        </message>
        <message>
            <source>depth</source>
            <translation>Bit depth</translation>
        </message>
        <message>
            <source>Color model</source>
            <translation>Color model</translation>
        </message>
        <message>
            <source>DPI</source>
            <translation>DPI</translation>
        </message>
        <message>
            <source>Print size</source>
            <translation>Print size</translation>
        </message>
        <message>
            <source>Frame</source>
            <translation>Frame</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>TalomaScan</source>
            <translation>Taloma scanning software</translation>
        </message>
        <message>
            <source>menu_file</source>
            <translation>File</translation>
        </message>
        <message>
            <source>menu_scan</source>
            <translation>Scan</translation>
        </message>
        <message>
            <source>menu_view</source>
            <translation>View</translation>
        </message>
        <message>
            <source>menu_Auto_Image_Size</source>
            <translation>Automatic image size</translation>
        </message>
        <message>
            <source>menu_page</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>menu_multiPages</source>
            <translation>Multiple pages</translation>
        </message>
        <message>
            <source>menu_image</source>
            <translation>Image</translation>
        </message>
        <message>
            <source>menuRotate</source>
            <translation>Rotate</translation>
        </message>
        <message>
            <source>menu_user</source>
            <translation>User</translation>
        </message>
        <message>
            <source>menu_info</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>toolBar</source>
            <translation>Toolbar</translation>
        </message>
        <message>
            <source>act_open</source>
            <translation>Open...</translation>
        </message>
        <message>
            <source>act_insert</source>
            <translation>Insert local file...</translation>
        </message>
        <message>
            <source>act_save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>act_saveAs</source>
            <translation>Save as...</translation>
        </message>
        <message>
            <source>act_Export</source>
            <translation>Export...</translation>
        </message>
        <message>
            <source>act_closeFile</source>
            <translation>Close selected item</translation>
        </message>
        <message>
            <source>act_closeAll</source>
            <translation>Close all items</translation>
        </message>
        <message>
            <source>act_imageInfo</source>
            <translation>Image information...</translation>
        </message>
        <message>
            <source>act_exit</source>
            <translation>Exit</translation>
        </message>
        <message>
            <source>act_scannerSettings</source>
            <translation>Scan settings</translation>
        </message>
        <message>
            <source>act_acquire</source>
            <translation>Scan</translation>
        </message>
        <message>
            <source>act_acquireSingle</source>
            <translation>Scan single page</translation>
        </message>
        <message>
            <source>act_acquireInto</source>
            <translation>Scan to...</translation>
        </message>
        <message>
            <source>act_fullscreen</source>
            <translation>Fullscreen display</translation>
        </message>
        <message>
            <source>act_fitWindowSize</source>
            <translation>Fit view box size</translation>
        </message>
        <message>
            <source>act_fitWindowWidth</source>
            <translation>Fit view box width</translation>
        </message>
        <message>
            <source>act_realSize</source>
            <translation>Real size</translation>
        </message>
        <message>
            <source>act_zoomIn</source>
            <translation>Zoom in</translation>
        </message>
        <message>
            <source>act_zoomOut</source>
            <translation>Zoom out</translation>
        </message>
        <message>
            <source>act_toolBar</source>
            <translation>ToolBar</translation>
        </message>
        <message>
            <source>act_statusBar</source>
            <translation>Status bar</translation>
        </message>
        <message>
            <source>act_thumbnailBar</source>
            <translation>Thumbnail bar</translation>
        </message>
        <message>
            <source>act_colorInfo</source>
            <translation>Color information</translation>
        </message>
        <message>
            <source>act_previous</source>
            <translation>Previous</translation>
        </message>
        <message>
            <source>act_next</source>
            <translation>Next</translation>
        </message>
        <message>
            <source>act_first</source>
            <translation>First</translation>
        </message>
        <message>
            <source>act_last</source>
            <translation>Last</translation>
        </message>
        <message>
            <source>act_openPageNum</source>
            <translation>Jump to...</translation>
        </message>
        <message>
            <source>act_previousPage</source>
            <translation>Previous page</translation>
        </message>
        <message>
            <source>act_nextPage</source>
            <translation>Next page</translation>
        </message>
        <message>
            <source>act_firstPage</source>
            <translation>First page</translation>
        </message>
        <message>
            <source>act_lastPage</source>
            <translation>Last page</translation>
        </message>
        <message>
            <source>act_adjust</source>
            <translation>Brightness/ contrast/ gamma...</translation>
        </message>
        <message>
            <source>act_90Left</source>
            <translation>Rotate 90 degrees left</translation>
        </message>
        <message>
            <source>act_90Right</source>
            <translation>Rotate 90 degrees right</translation>
        </message>
        <message>
            <source>act_180</source>
            <translation>Rotate 180 degrees</translation>
        </message>
        <message>
            <source>act_multiRotate</source>
            <translation>Rotate multiple pages...</translation>
        </message>
        <message>
            <source>act_autoCrop</source>
            <translation>Crop/ Deskew/ Remove black box...</translation>
        </message>
        <message>
            <source>act_signIn</source>
            <translation>Login...</translation>
        </message>
        <message>
            <source>act_passwordChange</source>
            <translation>Change password...</translation>
        </message>
        <message>
            <source>act_signOut</source>
            <translation>Logout</translation>
        </message>
        <message>
            <source>act_log</source>
            <translation>Log management...</translation>
        </message>
        <message>
            <source>act_clrCache</source>
            <translation>Cache settings...</translation>
        </message>
        <message>
            <source>act_consume</source>
            <translation>Consumable status...</translation>
        </message>
        <message>
            <source>act_help</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>act_about</source>
            <translation>About...</translation>
        </message>
        <message>
            <source>act_insertFromScanner</source>
            <translation>Insert from scan...</translation>
        </message>
        <message>
            <source>act_clearRoller</source>
            <translation>Clear roller count</translation>
        </message>
        <message>
            <source>act_imageEdit</source>
            <translation>Image edit...</translation>
        </message>
        <message>
            <source>act_sortPages</source>
            <translation>Book sorting</translation>
        </message>
        <message>
            <source>act_autoSave</source>
            <translation>Auto save</translation>
        </message>
        <message>
            <source>act_update</source>
            <translation>Check for updates...</translation>
        </message>
        <message>
            <source>act_feedback</source>
            <translation>Opinions and feedback...</translation>
        </message>
        <message>
            <source>act_device_log</source>
            <translation>Export device log...</translation>
        </message>
        <message>
            <source>act_driver_log</source>
            <translation>Export drive log...</translation>
        </message>
        <message>
            <source>act_deleteFile</source>
            <translation>Delete selected item</translation>
        </message>
        <message>
            <source>act_enhanceText</source>
            <translation>Enhance text</translation>
        </message>
        <message>
            <source>act_selectDevice</source>
            <translation>Select device source...</translation>
        </message>
        <message>
            <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
            <translation>Please go to 'Menu Bar -&gt; Scan' to select a device</translation>
        </message>
        <message>
            <source>auto save</source>
            <translation>Auto save</translation>
        </message>
        <message>
            <source>when switching pictures, save the edited pictures directly without reminding</source>
            <translation>When switching pictures, save the edited pictures directly without asking</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Warning</translation>
        </message>
        <message>
            <source>Device is Running!
Please finish scanning first.</source>
            <translation>Device is currently running!
Please stop scanning first.</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>There are pictures that have not been saved.
Are you sure to close?</source>
            <translation>There are pictures that have not been saved.
Are you sure you want to close?</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>Prompt</translation>
        </message>
        <message>
            <source>Are you sure to close?</source>
            <translation>Are you sure you want to close?</translation>
        </message>
        <message>
            <source>default scheme</source>
            <translation>Default scheme</translation>
        </message>
        <message>
            <source>Grid</source>
            <translation>Multi-column display</translation>
        </message>
        <message>
            <source>Move To...</source>
            <translation>Move to...</translation>
        </message>
        <message>
            <source>Insert files</source>
            <translation>Insert file</translation>
        </message>
        <message>
            <source>Open images</source>
            <translation>Open images</translation>
        </message>
        <message>
            <source>Insert images</source>
            <translation>Insert images</translation>
        </message>
        <message>
            <source>modified, save it?</source>
            <translation>Image modified, save changes?</translation>
        </message>
        <message>
            <source>These files could not be deleted:</source>
            <translation>These files could not be deleted:</translation>
        </message>
        <message>
            <source>find savePath in thumbnail</source>
            <translation>Image name already exists in the list</translation>
        </message>
        <message>
            <source>enabling automatic saving</source>
            <translation>Enable auto save</translation>
        </message>
        <message>
            <source>cancel auto save</source>
            <translation>Cancel auto save</translation>
        </message>
        <message>
            <source>save image doc failed: </source>
            <translation>Saving the image failed: </translation>
        </message>
        <message>
            <source>save succeed</source>
            <translation>Saved successfully</translation>
        </message>
        <message>
            <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
            <translation>The edited image was saved automatically when switching pictures. To stop this, uncheck File -&gt; Auto save</translation>
        </message>
        <message>
            <source>file lost, remove it?</source>
            <translation>File lost; delete?</translation>
        </message>
        <message>
            <source>toolBar displayed</source>
            <translation>Toolbar shown</translation>
        </message>
        <message>
            <source>toolBar hidden</source>
            <translation>Toolbar hidden</translation>
        </message>
        <message>
            <source>statusBar displayed</source>
            <translation>Status bar shown</translation>
        </message>
        <message>
            <source>statusBar hidden</source>
            <translation>Status bar hidden</translation>
        </message>
        <message>
            <source>thumbnailBar enabled</source>
            <translation>Thumbnail bar shown</translation>
        </message>
        <message>
            <source>thumbnailBar hidden</source>
            <translation>Thumbnail bar hidden</translation>
        </message>
        <message>
            <source>colorInfo enabled</source>
            <translation>Colour information on</translation>
        </message>
        <message>
            <source>colorInfo disenabled</source>
            <translation>Colour information off</translation>
        </message>
        <message>
            <source>act_stopScan</source>
            <translation>Stop scanning</translation>
        </message>
        <message>
            <source>Device %1 is open</source>
            <translation>Device %1 is open</translation>
        </message>
        <message>
            <source>Stopping the scan...</source>
            <translation>Stopping the scan...</translation>
        </message>
        <message>
            <source>The scanner stopped: %1</source>
            <translation>The scanner stopped: %1</translation>
        </message>
        <message>
            <source>The disk is full; scanning was stopped.</source>
            <translation>The disk is full; scanning was stopped.</translation>
        </message>
        <message>
            <source>Scanning: %1 page(s) received</source>
            <translation>Scanning: %1 page(s) received</translation>
        </message>
        <message>
            <source>A scanned page could not be written to %1: %2</source>
            <translation>A scanned page could not be written to %1: %2</translation>
        </message>
        <message>
            <source>Text recognition could not be started: %1</source>
            <translation>Text recognition could not be started: %1</translation>
        </message>
        <message>
            <source>The text recognition program %1 could not be started for %2</source>
            <translation>The text recognition program %1 could not be started for %2</translation>
        </message>
        <message>
            <source>error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Scan finished: %1 page(s) received</source>
            <translation>Scan finished: %1 page(s) received</translation>
        </message>
        <message>
            <source>This scan is complete. Do you want to continue scanning?</source>
            <translation>This scan is complete. Do you want to continue scanning?</translation>
        </message>
        <message>
            <source>Prompt</source>
            <translation>Prompt</translation>
        </message>
        <message>
            <source>binary</source>
            <translation>Black and white</translation>
        </message>
        <message>
            <source>gray</source>
            <translation>Grayscale</translation>
        </message>
        <message>
            <source>rgb</source>
            <translation>Color</translation>
        </message>
        <message>
            <source>cache path folder limit:%1</source>
            <translation>Unable to access the current path:%1
Please try to log in to the administrator account in the [User] menu and go to the [Cache settings] to change the cache path.</translation>
        </message>
        <message>
            <source>aquireinto folder limit:%1</source>
            <translation>Unable to access the current path:%1
Please try to change the cache path in [Scan to].</translation>
        </message>
        <message>
            <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
            <translation>Detected that there is less than 1GB of disk space. Do you want to continue?</translation>
        </message>
        <message>
            <source>Already exist images in image list.
Do you want to clear?</source>
            <translation>Image already exists in the list of images.
Clear?</translation>
        </message>
        <message>
            <source>Clear, then start scan</source>
            <translation>Clear and start scan</translation>
        </message>
        <message>
            <source>Do NOT clear, then start scan</source>
            <translation>Do not clear and start scan</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>The scan could not start: %1</source>
            <translation>The scan could not start: %1</translation>
        </message>
        <message>
            <source>This scan is complete, but %1 page(s) could not be written. Do you want to continue scanning?</source>
            <translation>This scan is complete, but %1 page(s) could not be written. Do you want to continue scanning?</translation>
        </message>
        <message>
            <source>%1 was not carried out: the thumbnail bar is busy.</source>
            <translation>%1 was not carried out: the thumbnail bar is busy.</translation>
        </message>
        <message>
            <source>%1 was not carried out: the pages it names are no longer listed.</source>
            <translation>%1 was not carried out: the pages it names are no longer listed.</translation>
        </message>
        <message>
            <source>Scanner sign-in: %1</source>
            <translation>Scanner sign-in: %1</translation>
        </message>
        <message>
            <source>Sure to sign out administrator account?</source>
            <translation>Sure to sign out administrator account?</translation>
        </message>
        <message>
            <source>The new password could not be stored. The old password is still in force.</source>
            <translation>The new password could not be stored. The old password is still in force.</translation>
        </message>
        <message>
            <source>Password changed.</source>
            <translation>Password changed.</translation>
        </message>
        <message>
            <source>The device does not support this operation</source>
            <translation>The device does not support this operation</translation>
        </message>
        <message>
            <source>confirm operation</source>
            <translation>confirm operation</translation>
        </message>
        <message>
            <source>are you sure to clear the roller count?</source>
            <translation>Are you sure to clear the roller count?</translation>
        </message>
        <message>
            <source>Roller scanned count has been set to 0.</source>
            <translation>Roller scanned count has been set to 0.</translation>
        </message>
        <message>
            <source>Roller scanned count reset failed.</source>
            <translation>Roller scanned count reset failed.</translation>
        </message>
        <message>
            <source>Adjustment failed: </source>
            <translation>Adjustment failed: </translation>
        </message>
        <message>
            <source>Auto crop failed: </source>
            <translation>Auto crop failed: </translation>
        </message>
        <message>
            <source>Please select at least one picture before export</source>
            <translation>Please select at least one picture before export</translation>
        </message>
        <message>
            <source>rotate failed: </source>
            <translation>Rotation failed: </translation>
        </message>
        <message>
            <source>The edited page could not be shown: </source>
            <translation>The edited page could not be shown: </translation>
        </message>
        <message>
            <source>The page was changed and is not saved yet.</source>
            <translation>The page was changed and is not saved yet.</translation>
        </message>
        <message>
            <source>Move the %1 selected files to the trash?</source>
            <translation>Move the %1 selected files to the trash?</translation>
        </message>
        <message>
            <source>Move this file to the trash?</source>
            <translation>Move this file to the trash?</translation>
        </message>
        <message>
            <source>Move these %1 files to the trash?</source>
            <translation>Move these %1 files to the trash?</translation>
        </message>
        <message>
            <source>%1 files deleted; there was no trash for %2 of them.</source>
            <translation>%1 files deleted; there was no trash for %2 of them.</translation>
        </message>
        <message>
            <source>%1 files moved to the trash.</source>
            <translation>%1 files moved to the trash.</translation>
        </message>
        <message>
            <source>These files could not be opened:</source>
            <translation>These files could not be opened:</translation>
        </message>
        <message>
            <source>%1 files could not be opened.</source>
            <translation>%1 files could not be opened.</translation>
        </message>
        <message>
            <source>The page has not changed; there was nothing to save.</source>
            <translation>The page has not changed; there was nothing to save.</translation>
        </message>
        <message>
            <source>Saved: %1</source>
            <translation>Saved: %1</translation>
        </message>
        <message>
            <source>Page %1 of %2 cannot be read: the file is damaged or not a supported image.</source>
            <translation>Page %1 of %2 cannot be read: the file is damaged or not a supported image.</translation>
        </message>
        <message>
            <source>Online service...</source>
            <translation>Online service...</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Document missing! It would be deleted or renamed.</source>
            <translation>Document missing! It would be deleted or renamed.</translation>
        </message>
        <message>
            <source>about %1</source>
            <translation>about %1</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>tip</translation>
        </message>
        <message>
            <source>Other versions not available</source>
            <translation>Other versions not available</translation>
        </message>
        <message>
            <source>The upgrade package could not be downloaded.</source>
            <translation>The upgrade package could not be downloaded.</translation>
        </message>
        <message>
            <source>The downloaded upgrade package is damaged and was removed.</source>
            <translation>The downloaded upgrade package is damaged and was removed.</translation>
        </message>
        <message>
            <source>start failed!</source>
            <translation>start failed!</translation>
        </message>
        <message>
            <source>Images and documents (%1)</source>
            <translation>Images and documents (%1)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>All files (*)</translation>
        </message>
        <message>
            <source>1 file could not be opened.</source>
            <translation>1 file could not be opened.</translation>
        </message>
        <message>
            <source>Page %1 of %2 is damaged: only the part shown could be read.</source>
            <translation>Page %1 of %2 is damaged: only the part shown could be read.</translation>
        </message>
    </context>
    <context>
        <name>ResultText</name>
        <message>
            <source>Out of memory</source>
            <translation>Out of memory</translation>
        </message>
        <message>
            <source>Insufficient access rights</source>
            <translation>Insufficient access rights</translation>
        </message>
        <message>
            <source>File does not exist</source>
            <translation>File does not exist</translation>
        </message>
        <message>
            <source>Failed to load dynamic library</source>
            <translation>Failed to load dynamic library</translation>
        </message>
        <message>
            <source>File data error</source>
            <translation>File data error</translation>
        </message>
        <message>
            <source>Image format processing error</source>
            <translation>Image format processing error</translation>
        </message>
        <message>
            <source>Image processing failed</source>
            <translation>Image processing failed</translation>
        </message>
        <message>
            <source>Ocr init failed</source>
            <translation>Ocr init failed</translation>
        </message>
        <message>
            <source>Ocr failed</source>
            <translation>Ocr failed</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>Failed</translation>
        </message>
        <message>
            <source>Scan cancelled</source>
            <translation>Scan cancelled</translation>
        </message>
        <message>
            <source>No scanner found</source>
            <translation>No scanner found</translation>
        </message>
        <message>
            <source>Not supported by this scanner</source>
            <translation>Not supported by this scanner</translation>
        </message>
        <message>
            <source>The scanner is busy</source>
            <translation>The scanner is busy</translation>
        </message>
        <message>
            <source>Paper jam</source>
            <translation>Paper jam</translation>
        </message>
        <message>
            <source>The scanner cover is open</source>
            <translation>The scanner cover is open</translation>
        </message>
        <message>
            <source>The document feeder is empty</source>
            <translation>The document feeder is empty</translation>
        </message>
        <message>
            <source>The scanner was disconnected</source>
            <translation>The scanner was disconnected</translation>
        </message>
        <message>
            <source>Scanner input/output error</source>
            <translation>Scanner input/output error</translation>
        </message>
        <message>
            <source>Access to the scanner was denied</source>
            <translation>Access to the scanner was denied</translation>
        </message>
        <message>
            <source>Invalid scanner option</source>
            <translation>Invalid scanner option</translation>
        </message>
        <message>
            <source>The file is damaged; only part of it could be read</source>
            <translation>The file is damaged; only part of it could be read</translation>
        </message>
    </context>
    <context>
        <name>ScannerSettingsDialog</name>
        <message>
            <source>Scanner settings</source>
            <translation>Scanner settings</translation>
        </message>
    </context>
    <context>
        <name>ServiceSettings</name>
        <message>
            <source>The service address must be an http or https address, such as https://service.example.org/.</source>
            <translation>The service address must be an http or https address, such as https://service.example.org/.</translation>
        </message>
    </context>
    <context>
        <name>UpgradeInstallWindow</name>
        <message>
            <source>close</source>
            <translation>close</translation>
        </message>
        <message>
            <source>upgrade online</source>
            <translation>upgrade online</translation>
        </message>
        <message>
            <source>Package: %1</source>
            <translation>Package: %1</translation>
        </message>
        <message>
            <source>Version: %1</source>
            <translation>Version: %1</translation>
        </message>
        <message>
            <source>Installing the new version...</source>
            <translation>Installing the new version...</translation>
        </message>
        <message>
            <source>The package tool could not be started: %1</source>
            <translation>The package tool could not be started: %1</translation>
        </message>
        <message>
            <source>The upgrade failed (exit code %1). The output of the package tool is shown above.</source>
            <translation>The upgrade failed (exit code %1). The output of the package tool is shown above.</translation>
        </message>
        <message>
            <source>The new version is installed.</source>
            <translation>The new version is installed.</translation>
        </message>
        <message>
            <source>The new version is installed, but %1 could not be started.</source>
            <translation>The new version is installed, but %1 could not be started.</translation>
        </message>
    </context>
    <context>
        <name>UpgradeOffer</name>
        <message>
            <source>The current version is the latest!  The current version number is : </source>
            <translation>The current version is the latest!  The current version number is : </translation>
        </message>
        <message>
            <source>Discover the new version : </source>
            <translation>Discover the new version : </translation>
        </message>
        <message>
            <source> ,the current version is : </source>
            <translation> ,the current version is : </translation>
        </message>
        <message>
            <source>upgrade contents: 
</source>
            <translation>upgrade contents: 
</translation>
        </message>
    </context>
    <context>
        <name>UpgradePackageCheck</name>
        <message>
            <source>The upgrade package %1 does not exist.</source>
            <translation>The upgrade package %1 does not exist.</translation>
        </message>
        <message>
            <source>%1 is not a software package.</source>
            <translation>%1 is not a software package.</translation>
        </message>
        <message>
            <source>%1 is not a package of this program.</source>
            <translation>%1 is not a package of this program.</translation>
        </message>
    </context>
    <context>
        <name>VirtualScanner</name>
        <message>
            <source>Scan mode</source>
            <translation>Scan mode</translation>
        </message>
        <message>
            <source>Geometry</source>
            <translation>Geometry</translation>
        </message>
        <message>
            <source>Enhancement</source>
            <translation>Enhancement</translation>
        </message>
        <message>
            <source>Virtual scanner</source>
            <translation>Virtual scanner</translation>
        </message>
        <message>
            <source>Scan source</source>
            <translation>Scan source</translation>
        </message>
        <message>
            <source>Where the paper is fed from.</source>
            <translation>Where the paper is fed from.</translation>
        </message>
        <message>
            <source>Colour, grey or black-and-white pages.</source>
            <translation>Colour, grey or black-and-white pages.</translation>
        </message>
        <message>
            <source>Scan resolution</source>
            <translation>Scan resolution</translation>
        </message>
        <message>
            <source>Dots per inch of the scanned pages.</source>
            <translation>Dots per inch of the scanned pages.</translation>
        </message>
        <message>
            <source>Top-left x</source>
            <translation>Top-left x</translation>
        </message>
        <message>
            <source>Left edge of the scan area.</source>
            <translation>Left edge of the scan area.</translation>
        </message>
        <message>
            <source>Top-left y</source>
            <translation>Top-left y</translation>
        </message>
        <message>
            <source>Top edge of the scan area.</source>
            <translation>Top edge of the scan area.</translation>
        </message>
        <message>
            <source>Bottom-right x</source>
            <translation>Bottom-right x</translation>
        </message>
        <message>
            <source>Right edge of the scan area.</source>
            <translation>Right edge of the scan area.</translation>
        </message>
        <message>
            <source>Bottom-right y</source>
            <translation>Bottom-right y</translation>
        </message>
        <message>
            <source>Bottom edge of the scan area.</source>
            <translation>Bottom edge of the scan area.</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Makes the pages lighter or darker.</source>
            <translation>Makes the pages lighter or darker.</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>Spreads or narrows the grey levels.</source>
            <translation>Spreads or narrows the grey levels.</translation>
        </message>
        <message>
            <source>Page content</source>
            <translation>Page content</translation>
        </message>
        <message>
            <source>Generated test pages, or the images of a folder.</source>
            <translation>Generated test pages, or the images of a folder.</translation>
        </message>
        <message>
            <source>Image folder</source>
            <translation>Image folder</translation>
        </message>
        <message>
            <source>The folder whose images are fed as pages, in the order of their names.</source>
            <translation>The folder whose images are fed as pages, in the order of their names.</translation>
        </message>
        <message>
            <source>Pages per load</source>
            <translation>Pages per load</translation>
        </message>
        <message>
            <source>How many generated sheets the document feeder holds.</source>
            <translation>How many generated sheets the document feeder holds.</translation>
        </message>
        <message>
            <source>Test script</source>
            <translation>Test script</translation>
        </message>
        <message>
            <source>Comma-separated page kinds and faults fed in order, for tests.</source>
            <translation>Comma-separated page kinds and faults fed in order, for tests.</translation>
        </message>
        <message>
            <source>Delay per page (ms)</source>
            <translation>Delay per page (ms)</translation>
        </message>
        <message>
            <source>Time each page takes to scan, for tests of cancelling.</source>
            <translation>Time each page takes to scan, for tests of cancelling.</translation>
        </message>
    </context>
    <context>
        <name>Widget_Imgproc_Base</name>
        <message>
            <source>Brightness</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>Gamma correction</source>
            <translation>Gamma correction</translation>
        </message>
    </context>
    <context>
        <name>Widget_Imgproc_SideBar</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>Ok</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Enhance Text</source>
            <translation>Enhance Text</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>Brightness</translation>
        </message>
        <message>
            <source>Gamma correction</source>
            <translation>Gamma correction</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>Contrast</translation>
        </message>
        <message>
            <source>Restore defaults</source>
            <translation>Restore defaults</translation>
        </message>
    </context>
    <context>
        <name>Widget_StatusBar</name>
        <message>
            <source>Form</source>
            <translation>Form</translation>
        </message>
        <message>
            <source>0/0</source>
            <translation>0/0</translation>
        </message>
        <message>
            <source>0*0*0</source>
            <translation>0*0*0</translation>
        </message>
        <message>
            <source>X:0, Y:0</source>
            <translation>X:0, Y:0</translation>
        </message>
        <message>
            <source>page</source>
            <translation>Page</translation>
        </message>
        <message>
            <source>size</source>
            <translation>Size</translation>
        </message>
        <message>
            <source>mousePos</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>zoom</source>
            <translation>Zoom</translation>
        </message>
    </context>
    <context>
        <name>XMImgThumb</name>
        <message>
            <source>tips</source>
            <translation>Tips</translation>
        </message>
        <message>
            <source>file have been loaded</source>
            <translation>This file is already in the list.</translation>
        </message>
        <message>
            <source>file have been loaded, do you want to move to end?</source>
            <translation>This file is already in the list. Move it to the end?</translation>
        </message>
        <message>
            <source>file have been loaded, do you want to move to specified location?</source>
            <translation>This file is already in the list. Move it to the chosen position?</translation>
        </message>
        <message>
            <source>some files have been loaded, do you want to move to end?</source>
            <translation>Some files are already in the list. Move them to the end?</translation>
        </message>
        <message>
            <source>some files have been loaded, do you want to move to specified location?</source>
            <translation>Some files are already in the list. Move them to the chosen position?</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Question</translation>
        </message>
        <message>
            <source>unsupported file format</source>
            <translation>Unsupported file format</translation>
        </message>
        <message>
            <source>1 page</source>
            <translation>1 page</translation>
        </message>
        <message>
            <source>%1 pages</source>
            <translation>%1 pages</translation>
        </message>
    </context>
    <context>
        <name>XMImgView</name>
        <message>
            <source>X: %d, Y: %d
RGB(%d, %d, %d)
HTML(#%02X%02X%02X)</source>
            <translation>X: %d, Y: %d
RGB(%d, %d, %d)
HTML(#%02X%02X%02X)</translation>
        </message>
    </context>
    <context>
        <name>xmscan::DeviceChooserDialog</name>
        <message>
            <source>No device was found.</source>
            <translation>No device was found.</translation>
        </message>
        <message>
            <source>Searching for devices...</source>
            <translation>Searching for devices...</translation>
        </message>
    </context>
    <context>
        <name>xmscan::ScannerSettingsDialog</name>
        <message>
            <source>Other options</source>
            <translation>Other options</translation>
        </message>
        <message>
            <source>Scan area</source>
            <translation>Scan area</translation>
        </message>
        <message>
            <source>Maximum</source>
            <translation>Maximum</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>Custom</translation>
        </message>
        <message>
            <source>Paper size:</source>
            <translation>Paper size:</translation>
        </message>
        <message>
            <source>The scanner does not take this value for "%1".</source>
            <translation>The scanner does not take this value for "%1".</translation>
        </message>
    </context>
    <context>
        <name>FileProbe</name>
        <message>
            <source>the file does not exist</source>
            <translation>the file does not exist</translation>
        </message>
        <message>
            <source>it is not a file</source>
            <translation>it is not a file</translation>
        </message>
        <message>
            <source>it cannot be read (%1)</source>
            <translation>it cannot be read (%1)</translation>
        </message>
        <message>
            <source>the file is empty</source>
            <translation>the file is empty</translation>
        </message>
        <message>
            <source>it is not an image or document in a format this program reads</source>
            <translation>it is not an image or document in a format this program reads</translation>
        </message>
        <message>
            <source>it is damaged: its first page cannot be decoded</source>
            <translation>it is damaged: its first page cannot be decoded</translation>
        </message>
    </context>
</TS>
