<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>ResultText</name>
        <message>
            <source>Out of memory</source>
            <translation>内存不足</translation>
        </message>
        <message>
            <source>Insufficient access rights</source>
            <translation>访问权限不足</translation>
        </message>
        <message>
            <source>File does not exist</source>
            <translation>文件不存在</translation>
        </message>
        <message>
            <source>Failed to load dynamic library</source>
            <translation>加载动态库失败</translation>
        </message>
        <message>
            <source>File data error</source>
            <translation>文件数据错误</translation>
        </message>
        <message>
            <source>Image format processing error</source>
            <translation>图像格式处理错误</translation>
        </message>
        <message>
            <source>Image processing failed</source>
            <translation>图像处理失败</translation>
        </message>
        <message>
            <source>Ocr init failed</source>
            <translation>文字识别初始化失败</translation>
        </message>
        <message>
            <source>Ocr failed</source>
            <translation>文字识别失败</translation>
        </message>
        <message>
            <source>Failed</source>
            <translation>失败</translation>
        </message>
    </context>
</TS>
