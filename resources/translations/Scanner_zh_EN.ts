<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
    </context>
</TS>
