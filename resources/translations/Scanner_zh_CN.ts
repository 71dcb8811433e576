<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>AboutText</name>
        <message>
            <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Version: %2&lt;/p&gt;</source>
            <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;版本：%2&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
            <translation>请在“菜单栏 -&gt; 扫描”中选择设备</translation>
        </message>
        <message>
            <source>&lt;p&gt;DriverVer: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;驱动版本：%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Vendor: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;厂商：%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Copyright: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;版权：%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company website: &lt;a href=%1&gt;%1&lt;/p&gt;</source>
            <translation>&lt;p&gt;公司网址：&lt;a href=%1&gt;%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company address: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;公司地址：%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company telephone: %1&lt;/p&gt;</source>
            <translation>&lt;p&gt;公司电话：%1&lt;/p&gt;</translation>
        </message>
        <message>
            <source>&lt;p&gt;Company GPS: &lt;a href=%1&gt;%2&lt;/p&gt;</source>
            <translation>&lt;p&gt;公司位置：&lt;a href=%1&gt;%2&lt;/p&gt;</translation>
        </message>
        <message>
            <source>Baidu map access</source>
            <translation>百度地图访问</translation>
        </message>
    </context>
    <context>
        <name>DeviceChooserDialog</name>
        <message>
            <source>Select device</source>
            <translation>选择设备</translation>
        </message>
        <message>
            <source>Vendor</source>
            <translation>厂商</translation>
        </message>
        <message>
            <source>Model</source>
            <translation>型号</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>类型</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>连接方式</translation>
        </message>
        <message>
            <source>Searching for devices...</source>
            <translation>正在搜索设备...</translation>
        </message>
        <message>
            <source>Search again</source>
            <translation>重新搜索</translation>
        </message>
    </context>
    <context>
        <name>DeviceUser</name>
        <message>
            <source>Select log file path</source>
            <translation>选择日志文件路径</translation>
        </message>
        <message>
            <source>text(*.txt)</source>
            <translation>文本(*.txt)</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Admin</name>
        <message>
            <source>Account sign in</source>
            <translation>账户登录</translation>
        </message>
        <message>
            <source>Account:</source>
            <translation>账户：</translation>
        </message>
        <message>
            <source>Administrator</source>
            <translation>管理员</translation>
        </message>
        <message>
            <source>password:</source>
            <translation>密码：</translation>
        </message>
        <message>
            <source>Show password</source>
            <translation>显示密码</translation>
        </message>
        <message>
            <source>Sign In</source>
            <translation>登录</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Type password</source>
            <translation>输入密码</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Password incorrect. Please try again.</source>
            <translation>密码错误，请重试。</translation>
        </message>
    </context>
    <context>
        <name>Dialog_AquireInto</name>
        <message>
            <source>Batch scanning</source>
            <translation>批量扫描</translation>
        </message>
        <message>
            <source>configuration scheme management</source>
            <translation>配置方案管理</translation>
        </message>
        <message>
            <source>existing configuration scheme</source>
            <translation>现有配置方案</translation>
        </message>
        <message>
            <source>found scheme</source>
            <translation>新建方案</translation>
        </message>
        <message>
            <source>change name</source>
            <translation>修改名称</translation>
        </message>
        <message>
            <source>delete</source>
            <translation>删除</translation>
        </message>
        <message>
            <source>delete all configurations</source>
            <translation>删除所有配置</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>Restore Defaults</source>
            <translation>恢复默认</translation>
        </message>
        <message>
            <source>Directory</source>
            <translation>目录</translation>
        </message>
        <message>
            <source>...</source>
            <translation>...</translation>
        </message>
        <message>
            <source>Use subfolder based on current date</source>
            <translation>按当前日期使用子文件夹</translation>
        </message>
        <message>
            <source>Use subfolder based on blank pages</source>
            <translation>按空白页使用子文件夹</translation>
        </message>
        <message>
            <source>Use subfolder based on image color type</source>
            <translation>按图像颜色类型使用子文件夹</translation>
        </message>
        <message>
            <source>File name</source>
            <translation>文件名</translation>
        </message>
        <message>
            <source>File name index</source>
            <translation>文件名序号</translation>
        </message>
        <message>
            <source>Start index</source>
            <translation>起始序号</translation>
        </message>
        <message>
            <source>Digit(s)</source>
            <translation>位数</translation>
        </message>
        <message>
            <source>e.g. 'DARera001'</source>
            <translation>例如：'DARera001'</translation>
        </message>
        <message>
            <source>Even and odd pages</source>
            <translation>奇偶页</translation>
        </message>
        <message>
            <source>Odd pages</source>
            <translation>奇数页</translation>
        </message>
        <message>
            <source>Even pages</source>
            <translation>偶数页</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>格式</translation>
        </message>
        <message>
            <source>JPG - JPG / JFIF(*.jpg)</source>
            <translation>JPG - JPG / JFIF(*.jpg)</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap(*.bmp)</source>
            <translation>BMP - Windows 位图(*.bmp)</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics(*.png)</source>
            <translation>PNG - 便携式网络图形(*.png)</translation>
        </message>
        <message>
            <source>PPM - Portable Pixmap(*.ppm)</source>
            <translation>PPM - 便携式像素图(*.ppm)</translation>
        </message>
        <message>
            <source>PGM - Portable Greymap(*.pgm)</source>
            <translation>PGM - 便携式灰度图(*.pgm)</translation>
        </message>
        <message>
            <source>PBM - Portable Bitmap(*.pbm)</source>
            <translation>PBM - 便携式位图(*.pbm)</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6(*.tif)</source>
            <translation>TIF - TIFF 第 6 版(*.tif)</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format(*.pdf)</source>
            <translation>PDF - 便携式文档格式(*.pdf)</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OFD - 开放版式文档(*.ofd)</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format(*.gif)</source>
            <translation>GIF - 图形交换格式(*.gif)</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
            <translation>OCR-&gt;PDF - 便携式文档格式(*.pdf)</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OCR-&gt;OFD - 开放版式文档(*.ofd)</translation>
        </message>
        <message>
            <source>Compression option</source>
            <translation>压缩选项</translation>
        </message>
        <message>
            <source>Save as multipages (TIFF/PDF/OFD/GIF)</source>
            <translation>保存为多页文件 (TIFF/PDF/OFD/GIF)</translation>
        </message>
        <message>
            <source>所有页</source>
            <translation>所有页</translation>
        </message>
        <message>
            <source>用户自定义页数</source>
            <translation>用户自定义页数</translation>
        </message>
        <message>
            <source>Ok and Scan</source>
            <translation>确定并扫描</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>default scheme</source>
            <translation>默认方案</translation>
        </message>
        <message>
            <source>e.g. '%1%2'</source>
            <translation>例如：'%1%2'</translation>
        </message>
        <message>
            <source>A scheme name cannot consist of spaces only.</source>
            <translation>方案名称不能只包含空格。</translation>
        </message>
        <message>
            <source>A scheme name cannot contain a comma.</source>
            <translation>方案名称不能包含逗号。</translation>
        </message>
        <message>
            <source>This name is used by the program's own settings. Please choose another.</source>
            <translation>该名称已被程序自身的设置使用，请另选一个名称。</translation>
        </message>
        <message>
            <source>The configuration scheme already exists</source>
            <translation>该配置方案已存在</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>Browse directory</source>
            <translation>浏览目录</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ClrCache</name>
        <message>
            <source>Dialog</source>
            <translation>缓存</translation>
        </message>
        <message>
            <source>Cache path:</source>
            <translation>缓存路径：</translation>
        </message>
        <message>
            <source>Cache occupied space:</source>
            <translation>缓存占用空间：</translation>
        </message>
        <message>
            <source>Number of files:</source>
            <translation>文件数量：</translation>
        </message>
        <message>
            <source>Clear Cache</source>
            <translation>清除缓存</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>No cached file is available</source>
            <translation>没有可用的缓存文件</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>Main window contains temporary files, clear cache would remove all of them.
 Continue to clear?</source>
            <translation>主窗口包含临时文件，清除缓存将删除所有这些文件。
 是否继续清除？</translation>
        </message>
        <message>
            <source>Cache clear successfully.</source>
            <translation>缓存清除成功。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Cache clear failed or incompletely clear.</source>
            <translation>缓存清除失败或未完全清除。</translation>
        </message>
        <message>
            <source>Browse directory</source>
            <translation>浏览目录</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>directory can not be empty</source>
            <translation>目录不能为空</translation>
        </message>
        <message>
            <source>create cachePath failed: </source>
            <translation>创建缓存路径失败：</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Export</name>
        <message>
            <source>Export</source>
            <translation>导出</translation>
        </message>
        <message>
            <source>Page Range</source>
            <translation>页面范围</translation>
        </message>
        <message>
            <source>Chosen Pages</source>
            <translation>选中页</translation>
        </message>
        <message>
            <source>All Pages</source>
            <translation>所有页</translation>
        </message>
        <message>
            <source>Nominate Pages(example:1,3,6 or 3-6)</source>
            <translation>指定页(例如:1,3,6 或 3-6)</translation>
        </message>
        <message>
            <source>Page:</source>
            <translation>页码:</translation>
        </message>
        <message>
            <source>
Input is not valid.
Page range will be "Chosen Pages".
</source>
            <translation>
输入无效。
页面范围将为“选中页”。
</translation>
        </message>
        <message>
            <source>Save as multipages (TIFF/PDF/OFD/GIF/RTF)</source>
            <translation>保存为多页文件 (TIFF/PDF/OFD/GIF/RTF)</translation>
        </message>
        <message>
            <source>Ocr type:</source>
            <translation>识别类型:</translation>
        </message>
        <message>
            <source>Compression Option</source>
            <translation>压缩选项</translation>
        </message>
        <message>
            <source>Input is not valid.
Page range will be 'Chosen Pages'.</source>
            <translation>输入无效。
页面范围将为“选中页”。</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>The file name is too long. Please choose a shorter name.</source>
            <translation>文件名太长,请换一个较短的名称。</translation>
        </message>
        <message>
            <source>JPG - JPEG / JFIF</source>
            <translation>JPG - JPEG / JFIF</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap</source>
            <translation>BMP - Windows 位图</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics</source>
            <translation>PNG - 便携式网络图形</translation>
        </message>
        <message>
            <source>PPM - Portable PixMap</source>
            <translation>PPM - 便携式像素图</translation>
        </message>
        <message>
            <source>PGM - Portable GreyMap</source>
            <translation>PGM - 便携式灰度图</translation>
        </message>
        <message>
            <source>PBM - Portable BitMap</source>
            <translation>PBM - 便携式位图</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6</source>
            <translation>TIF - TIFF 第 6 版</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format</source>
            <translation>PDF - 便携式文档格式</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document</source>
            <translation>OFD - 开放版式文档</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format</source>
            <translation>GIF - 图形交换格式</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format</source>
            <translation>OCR-&gt;PDF - 便携式文档格式</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document</source>
            <translation>OCR-&gt;OFD - 开放版式文档</translation>
        </message>
        <message>
            <source>OCR-&gt;RTF - Rich Text Format</source>
            <translation>OCR-&gt;RTF - 富文本格式</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ExportImageFile</name>
        <message>
            <source>Dialog</source>
            <translation>对话框</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>export failed: </source>
            <translation>导出失败:</translation>
        </message>
        <message>
            <source>export stopped: %1 of %2 files exported, %3 written</source>
            <translation>导出已停止:已导出 %2 个文件中的 %1 个,写入 %3 个</translation>
        </message>
        <message>
            <source>export succeed</source>
            <translation>导出成功</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>提示</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Feedback</name>
        <message>
            <source>feedback</source>
            <translation>反馈</translation>
        </message>
        <message>
            <source>feedback:</source>
            <translation>反馈：</translation>
        </message>
        <message>
            <source>Please leave your valuable comments and suggestions (required field).</source>
            <translation>请留下您宝贵的意见和建议（必填项）。</translation>
        </message>
        <message>
            <source>contact:</source>
            <translation>联系方式：</translation>
        </message>
        <message>
            <source>Please leave your phone number, QQ or email address (required field).</source>
            <translation>请留下您的电话号码、QQ或电子邮箱（必填项）。</translation>
        </message>
        <message>
            <source>submit</source>
            <translation>提交</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>Comments and suggestions cannot be empty.</source>
            <translation>意见和建议不能为空。</translation>
        </message>
        <message>
            <source>The contact information column cannot be empty.</source>
            <translation>联系方式不能为空。</translation>
        </message>
        <message>
            <source>submit failed.</source>
            <translation>提交失败。</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>submit succeed.</source>
            <translation>提交成功。</translation>
        </message>
        <message>
            <source>It has not been sent yet: it was kept in %1 and will be sent when the service can be reached.</source>
            <translation>尚未发送：已保存在 %1，待能连接服务时发送。</translation>
        </message>
    </context>
    <context>
        <name>Dialog_FullScreen</name>
        <message>
            <source>Full Screen</source>
            <translation>全屏</translation>
        </message>
        <message>
            <source>Exit fullscreen</source>
            <translation>退出全屏</translation>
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
            <translation>图像编辑</translation>
        </message>
        <message>
            <source>Rect</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>rect</source>
            <translation>矩形</translation>
        </message>
        <message>
            <source>Ellipse</source>
            <translation>椭圆</translation>
        </message>
        <message>
            <source>ellipse</source>
            <translation>椭圆</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>直线</translation>
        </message>
        <message>
            <source>line</source>
            <translation>直线</translation>
        </message>
        <message>
            <source>Pen</source>
            <translation>画笔</translation>
        </message>
        <message>
            <source>Arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>arrow</source>
            <translation>箭头</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>text</source>
            <translation>文字</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>颜色</translation>
        </message>
        <message>
            <source>color</source>
            <translation>颜色</translation>
        </message>
        <message>
            <source>LineWidth</source>
            <translation>线宽</translation>
        </message>
        <message>
            <source>TextSize</source>
            <translation>字号</translation>
        </message>
        <message>
            <source>Zoomin</source>
            <translation>放大</translation>
        </message>
        <message>
            <source>zoomin</source>
            <translation>放大</translation>
        </message>
        <message>
            <source>Fit</source>
            <translation>适合窗口</translation>
        </message>
        <message>
            <source>fit</source>
            <translation>适合窗口</translation>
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
            <translation>缩小</translation>
        </message>
        <message>
            <source>zoomout</source>
            <translation>缩小</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>撤销</translation>
        </message>
        <message>
            <source>undo</source>
            <translation>撤销</translation>
        </message>
        <message>
            <source>Ctrl+Z</source>
            <translation>Ctrl+Z</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>%1 pix</source>
            <translation>%1 像素</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImageInfo</name>
        <message>
            <source>Image information</source>
            <translation>图像信息</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>File</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>Image</source>
            <translation>图像</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImgProc_Adjust</name>
        <message>
            <source>Adjust</source>
            <translation>调整</translation>
        </message>
        <message>
            <source>Show preview</source>
            <translation>显示预览</translation>
        </message>
        <message>
            <source>Before</source>
            <translation>调整前</translation>
        </message>
        <message>
            <source>After</source>
            <translation>调整后</translation>
        </message>
        <message>
            <source>Apply to image</source>
            <translation>应用到图像</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>restore default</source>
            <translation>恢复默认值</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ImgProc_AutoCrop</name>
        <message>
            <source>Image crop</source>
            <translation>图像裁切</translation>
        </message>
        <message>
            <source>Auto crop</source>
            <translation>自动裁切</translation>
        </message>
        <message>
            <source>Auto correct skew</source>
            <translation>自动纠偏</translation>
        </message>
        <message>
            <source>Fill black frame type</source>
            <translation>黑边填充方式</translation>
        </message>
        <message>
            <source>Convex polygon</source>
            <translation>凸多边形</translation>
        </message>
        <message>
            <source>Concave polygon</source>
            <translation>凹多边形</translation>
        </message>
        <message>
            <source>Auto Color</source>
            <translation>自动颜色</translation>
        </message>
        <message>
            <source>Default Color</source>
            <translation>默认颜色</translation>
        </message>
        <message>
            <source>Advanced parameters</source>
            <translation>高级参数</translation>
        </message>
        <message>
            <source>Threshold</source>
            <translation>阈值</translation>
        </message>
        <message>
            <source>Anti background noise</source>
            <translation>去背景噪声</translation>
        </message>
        <message>
            <source>Edge indent</source>
            <translation>边缘内缩</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>restore default</source>
            <translation>恢复默认值</translation>
        </message>
    </context>
    <context>
        <name>Dialog_Input</name>
        <message>
            <source>configuration scheme name change</source>
            <translation>重命名配置方案</translation>
        </message>
        <message>
            <source>输入：</source>
            <translation>输入：</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>The content can not be empty</source>
            <translation>内容不能为空</translation>
        </message>
    </context>
    <context>
        <name>Dialog_InsertIndex</name>
        <message>
            <source>Insert index selection</source>
            <translation>选择插入位置</translation>
        </message>
        <message>
            <source>Insert location</source>
            <translation>插入位置</translation>
        </message>
        <message>
            <source>Before first page</source>
            <translation>第一页之前</translation>
        </message>
        <message>
            <source>Before current page</source>
            <translation>当前页之前</translation>
        </message>
        <message>
            <source>After current page</source>
            <translation>当前页之后</translation>
        </message>
        <message>
            <source>After last page</source>
            <translation>最后一页之后</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>Dialog_LogManager</name>
        <message>
            <source>Dialog</source>
            <translation>日志文件</translation>
        </message>
        <message>
            <source>Directory...</source>
            <translation>目录...</translation>
        </message>
        <message>
            <source>File Type:</source>
            <translation>文件类型：</translation>
        </message>
        <message>
            <source>All(*.*)</source>
            <translation>全部(*.*)</translation>
        </message>
        <message>
            <source>Image(*.jpg,*.bmp,*.png,*.tif)</source>
            <translation>图像(*.jpg,*.bmp,*.png,*.tif)</translation>
        </message>
        <message>
            <source>PDF(*.pdf)</source>
            <translation>PDF(*.pdf)</translation>
        </message>
        <message>
            <source>Text(*.txt)</source>
            <translation>文本(*.txt)</translation>
        </message>
        <message>
            <source>Config(*.ini,*.xml)</source>
            <translation>配置(*.ini,*.xml)</translation>
        </message>
        <message>
            <source>Website(*.html)</source>
            <translation>网页(*.html)</translation>
        </message>
        <message>
            <source>XMlog(*.XMLog)</source>
            <translation>XMlog(*.XMLog)</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>清除</translation>
        </message>
        <message>
            <source>Export...</source>
            <translation>导出...</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Please select file in the list.</source>
            <translation>请在列表中选择文件。</translation>
        </message>
        <message>
            <source>Choose saving path</source>
            <translation>选择保存路径</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>Log files export finished.</source>
            <translation>日志文件导出完成。</translation>
        </message>
        <message>
            <source>%1 (a file of this name is already there)</source>
            <translation>%1（已存在同名文件）</translation>
        </message>
        <message>
            <source>These log files were not exported:
%1</source>
            <translation>以下日志文件未导出：
%1</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>All log files will be cleared.
Continue to clear?</source>
            <translation>将清除所有日志文件。
是否继续清除？</translation>
        </message>
        <message>
            <source>All log files cleared.</source>
            <translation>所有日志文件已清除。</translation>
        </message>
        <message>
            <source>These log files could not be deleted:
%1</source>
            <translation>以下日志文件无法删除：
%1</translation>
        </message>
    </context>
    <context>
        <name>Dialog_MoveTo</name>
        <message>
            <source>move to</source>
            <translation>移动到</translation>
        </message>
        <message>
            <source>target index: </source>
            <translation>目标位置：</translation>
        </message>
    </context>
    <context>
        <name>Dialog_MultiRotate</name>
        <message>
            <source>Multiple rotation</source>
            <translation>多页旋转</translation>
        </message>
        <message>
            <source>Rotation</source>
            <translation>旋转</translation>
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
            <translation>页面</translation>
        </message>
        <message>
            <source>Current page</source>
            <translation>当前页</translation>
        </message>
        <message>
            <source>Selected pages</source>
            <translation>选中页</translation>
        </message>
        <message>
            <source>All odd pages</source>
            <translation>所有奇数页</translation>
        </message>
        <message>
            <source>All even pages</source>
            <translation>所有偶数页</translation>
        </message>
        <message>
            <source>All pages</source>
            <translation>所有页</translation>
        </message>
        <message>
            <source>Attentions:
This operation will NOT rotate the files that may contain multiple pages, such as .pdf, .tif, etc.</source>
            <translation>注意：
此操作不会旋转可能包含多页的文件，例如 .pdf、.tif 等。</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>Dialog_MultiRotateImageFile</name>
        <message>
            <source>Dialog</source>
            <translation>正在旋转</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>停止</translation>
        </message>
        <message>
            <source>operation success</source>
            <translation>操作成功</translation>
        </message>
        <message>
            <source>multirotate operation failed: </source>
            <translation>多页旋转失败：</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>提示</translation>
        </message>
    </context>
    <context>
        <name>Dialog_OpenImageIndex</name>
        <message>
            <source>Open Page</source>
            <translation>跳转到...</translation>
        </message>
        <message>
            <source>pageIndex:</source>
            <translation>页码：</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>Dialog_PasswordChange</name>
        <message>
            <source>Change password</source>
            <translation>修改密码</translation>
        </message>
        <message>
            <source>Old password:</source>
            <translation>旧密码：</translation>
        </message>
        <message>
            <source>New password:</source>
            <translation>新密码：</translation>
        </message>
        <message>
            <source>Confirm new password:</source>
            <translation>确认新密码：</translation>
        </message>
        <message>
            <source>Show password</source>
            <translation>显示密码</translation>
        </message>
        <message>
            <source>Password only allowed to use numbers, English and special characters.
Password length should between 8-20 charactors.</source>
            <translation>密码只能使用数字、英文字母和特殊字符。
密码长度应为8-20个字符。</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Type old password</source>
            <translation>输入旧密码</translation>
        </message>
        <message>
            <source>Type new password</source>
            <translation>输入新密码</translation>
        </message>
        <message>
            <source>Retype new password</source>
            <translation>再次输入新密码</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Old password incorrect.
Please try again.</source>
            <translation>旧密码错误。
请重试。</translation>
        </message>
        <message>
            <source>New password and confirm password are not matched.
Please make sure the two passwords are the same.</source>
            <translation>新密码与确认密码不一致。
请确保两次输入的密码相同。</translation>
        </message>
        <message>
            <source>Password only allowed to use numbers, English and special characters.</source>
            <translation>密码只能使用数字、英文字母和特殊字符。</translation>
        </message>
    </context>
    <context>
        <name>Dialog_SaveAs</name>
        <message>
            <source>Save As</source>
            <translation>另存为</translation>
        </message>
        <message>
            <source>Compression Option</source>
            <translation>压缩选项</translation>
        </message>
        <message>
            <source>Use subfolder based on current date</source>
            <translation>使用以当前日期命名的子文件夹</translation>
        </message>
        <message>
            <source>Ocr type:</source>
            <translation>OCR 类型：</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>find savePath in thumbnail</source>
            <translation>图像名称已存在于列表中</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>%1 is a folder. Please choose another name.</source>
            <translation>%1 是一个文件夹，请选择其他名称。</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>%1 already exists.
Do you want to replace it?</source>
            <translation>%1 已存在。
是否替换？</translation>
        </message>
        <message>
            <source>JPG - JPEG / JFIF(*.jpg)</source>
            <translation>JPG - JPEG / JFIF 图像(*.jpg)</translation>
        </message>
        <message>
            <source>BMP - Windows Bitmap(*.bmp)</source>
            <translation>BMP - Windows 位图(*.bmp)</translation>
        </message>
        <message>
            <source>PNG - Portable Network Graphics(*.png)</source>
            <translation>PNG - 便携式网络图形(*.png)</translation>
        </message>
        <message>
            <source>PPM - Portable PixMap(*.ppm)</source>
            <translation>PPM - 便携式像素图(*.ppm)</translation>
        </message>
        <message>
            <source>PGM - Portable GreyMap(*.pgm)</source>
            <translation>PGM - 便携式灰度图(*.pgm)</translation>
        </message>
        <message>
            <source>PBM - Portable BitMap(*.pbm)</source>
            <translation>PBM - 便携式位图(*.pbm)</translation>
        </message>
        <message>
            <source>TIF - TIFF Revision 6(*.tif)</source>
            <translation>TIF - TIFF 第 6 版(*.tif)</translation>
        </message>
        <message>
            <source>PDF - Portable Document Format(*.pdf)</source>
            <translation>PDF - 便携式文档格式(*.pdf)</translation>
        </message>
        <message>
            <source>OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OFD - 开放版式文档(*.ofd)</translation>
        </message>
        <message>
            <source>GIF - Graphics Interchange Format(*.gif)</source>
            <translation>GIF - 图形交换格式(*.gif)</translation>
        </message>
        <message>
            <source>OCR-&gt;PDF - Portable Document Format(*.pdf)</source>
            <translation>OCR-&gt;PDF - 可搜索的便携式文档(*.pdf)</translation>
        </message>
        <message>
            <source>OCR-&gt;OFD - Open Fixed-layout Document(*.ofd)</source>
            <translation>OCR-&gt;OFD - 可搜索的开放版式文档(*.ofd)</translation>
        </message>
        <message>
            <source>OCR-&gt;RTF - Rich Text Format(*.rtf)</source>
            <translation>OCR-&gt;RTF - 富文本格式(*.rtf)</translation>
        </message>
        <message>
            <source>%1 names no file. Please type a file name.</source>
            <translation>%1 不是文件名，请输入文件名。</translation>
        </message>
        <message>
            <source>The folder %1 does not exist. Please choose an existing folder.</source>
            <translation>文件夹 %1 不存在，请选择已有的文件夹。</translation>
        </message>
    </context>
    <context>
        <name>Dialog_SaveMessageBox</name>
        <message>
            <source>Dialog</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>modified, save it?</source>
            <translation>图像已修改，是否保存？</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>是</translation>
        </message>
        <message>
            <source>save, do not remind again</source>
            <translation>保存且不再提示</translation>
        </message>
        <message>
            <source>No</source>
            <translation>否</translation>
        </message>
    </context>
    <context>
        <name>Dialog_ServiceSettings</name>
        <message>
            <source>Online service</source>
            <translation>在线服务</translation>
        </message>
        <message>
            <source>Service address:</source>
            <translation>服务地址：</translation>
        </message>
        <message>
            <source>Feedback, upgrade questions and reports go to this address. Leave it empty to keep reports on this computer.</source>
            <translation>反馈、升级查询和报告将发送到此地址。留空则将报告保存在本机。</translation>
        </message>
        <message>
            <source>Send usage reports (program and scanner events) to the service</source>
            <translation>向服务发送使用情况报告（程序和扫描仪事件）</translation>
        </message>
        <message>
            <source>ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
    </context>
    <context>
        <name>Dialog_WaitingOcr</name>
        <message>
            <source>Processing ocr...</source>
            <translation>正在识别文字...</translation>
        </message>
        <message>
            <source>Ocr in progress, please wait...</source>
            <translation>正在进行文字识别，请稍候...</translation>
        </message>
    </context>
    <context>
        <name>Dialog_WriteSettings</name>
        <message>
            <source>Write Settings</source>
            <translation>写入设置</translation>
        </message>
        <message>
            <source>Compression for black&amp;white picture</source>
            <translation>黑白图像压缩方式</translation>
        </message>
        <message>
            <source>None</source>
            <translation>无</translation>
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
            <translation>彩色及灰度图像压缩方式</translation>
        </message>
        <message>
            <source>JPEG</source>
            <translation>JPEG</translation>
        </message>
        <message>
            <source>Quality</source>
            <translation>质量</translation>
        </message>
        <message>
            <source>Lowest</source>
            <translation>最低</translation>
        </message>
        <message>
            <source>Best</source>
            <translation>最佳</translation>
        </message>
    </context>
    <context>
        <name>Dialog_updateProgress</name>
        <message>
            <source>Dialog</source>
            <translation>下载升级包</translation>
        </message>
        <message>
            <source>stop</source>
            <translation>停止</translation>
        </message>
    </context>
    <context>
        <name>Dialog_upgrade</name>
        <message>
            <source>upgrade online</source>
            <translation>在线升级</translation>
        </message>
        <message>
            <source>upgrade the latest version</source>
            <translation>升级到最新版本</translation>
        </message>
    </context>
    <context>
        <name>GraphicsScene</name>
        <message>
            <source>SongTi</source>
            <translation>宋体</translation>
        </message>
    </context>
    <context>
        <name>ImageInfoFacts</name>
        <message>
            <source>Mono</source>
            <translation>黑白</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>灰度</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>彩色</translation>
        </message>
        <message>
            <source>Not supported</source>
            <translation>不支持</translation>
        </message>
        <message>
            <source>File name</source>
            <translation>文件名</translation>
        </message>
        <message>
            <source>File path</source>
            <translation>文件路径</translation>
        </message>
        <message>
            <source>File size</source>
            <translation>文件大小</translation>
        </message>
        <message>
            <source>Creation date/time</source>
            <translation>创建日期/时间</translation>
        </message>
        <message>
            <source>Modified date/time</source>
            <translation>修改日期/时间</translation>
        </message>
        <message>
            <source>Accessed date/time</source>
            <translation>访问日期/时间</translation>
        </message>
        <message>
            <source>Format</source>
            <translation>格式</translation>
        </message>
        <message>
            <source>Width</source>
            <translation>宽度</translation>
        </message>
        <message>
            <source>Height</source>
            <translation>高度</translation>
        </message>
        <message>
            <source>depth</source>
            <translation>位深度</translation>
        </message>
        <message>
            <source>Color model</source>
            <translation>颜色模式</translation>
        </message>
        <message>
            <source>DPI</source>
            <translation>DPI</translation>
        </message>
        <message>
            <source>Print size</source>
            <translation>打印尺寸</translation>
        </message>
        <message>
            <source>Frame</source>
            <translation>帧</translation>
        </message>
    </context>
    <context>
        <name>MainWindow</name>
        <message>
            <source>TalomaScan</source>
            <translation>Taloma 扫描软件</translation>
        </message>
        <message>
            <source>menu_file</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>menu_scan</source>
            <translation>扫描</translation>
        </message>
        <message>
            <source>menu_view</source>
            <translation>视图</translation>
        </message>
        <message>
            <source>menu_Auto_Image_Size</source>
            <translation>自动图像尺寸</translation>
        </message>
        <message>
            <source>menu_page</source>
            <translation>页面</translation>
        </message>
        <message>
            <source>menu_multiPages</source>
            <translation>多页</translation>
        </message>
        <message>
            <source>menu_image</source>
            <translation>图像</translation>
        </message>
        <message>
            <source>menuRotate</source>
            <translation>旋转</translation>
        </message>
        <message>
            <source>menu_user</source>
            <translation>用户</translation>
        </message>
        <message>
            <source>menu_info</source>
            <translation>信息</translation>
        </message>
        <message>
            <source>toolBar</source>
            <translation>工具栏</translation>
        </message>
        <message>
            <source>act_open</source>
            <translation>打开...</translation>
        </message>
        <message>
            <source>act_insert</source>
            <translation>插入本地文件...</translation>
        </message>
        <message>
            <source>act_save</source>
            <translation>保存</translation>
        </message>
        <message>
            <source>act_saveAs</source>
            <translation>另存为...</translation>
        </message>
        <message>
            <source>act_Export</source>
            <translation>导出...</translation>
        </message>
        <message>
            <source>act_closeFile</source>
            <translation>关闭选中项</translation>
        </message>
        <message>
            <source>act_closeAll</source>
            <translation>关闭所有项</translation>
        </message>
        <message>
            <source>act_imageInfo</source>
            <translation>图像信息...</translation>
        </message>
        <message>
            <source>act_exit</source>
            <translation>退出</translation>
        </message>
        <message>
            <source>act_scannerSettings</source>
            <translation>扫描设置</translation>
        </message>
        <message>
            <source>act_acquire</source>
            <translation>扫描</translation>
        </message>
        <message>
            <source>act_acquireSingle</source>
            <translation>扫描单页</translation>
        </message>
        <message>
            <source>act_acquireInto</source>
            <translation>扫描到...</translation>
        </message>
        <message>
            <source>act_fullscreen</source>
            <translation>全屏显示</translation>
        </message>
        <message>
            <source>act_fitWindowSize</source>
            <translation>适合窗口大小</translation>
        </message>
        <message>
            <source>act_fitWindowWidth</source>
            <translation>适合窗口宽度</translation>
        </message>
        <message>
            <source>act_realSize</source>
            <translation>实际大小</translation>
        </message>
        <message>
            <source>act_zoomIn</source>
            <translation>放大</translation>
        </message>
        <message>
            <source>act_zoomOut</source>
            <translation>缩小</translation>
        </message>
        <message>
            <source>act_toolBar</source>
            <translation>工具栏</translation>
        </message>
        <message>
            <source>act_statusBar</source>
            <translation>状态栏</translation>
        </message>
        <message>
            <source>act_thumbnailBar</source>
            <translation>缩略图栏</translation>
        </message>
        <message>
            <source>act_colorInfo</source>
            <translation>颜色信息</translation>
        </message>
        <message>
            <source>act_previous</source>
            <translation>上一个</translation>
        </message>
        <message>
            <source>act_next</source>
            <translation>下一个</translation>
        </message>
        <message>
            <source>act_first</source>
            <translation>第一个</translation>
        </message>
        <message>
            <source>act_last</source>
            <translation>最后一个</translation>
        </message>
        <message>
            <source>act_openPageNum</source>
            <translation>跳转到...</translation>
        </message>
        <message>
            <source>act_previousPage</source>
            <translation>上一页</translation>
        </message>
        <message>
            <source>act_nextPage</source>
            <translation>下一页</translation>
        </message>
        <message>
            <source>act_firstPage</source>
            <translation>第一页</translation>
        </message>
        <message>
            <source>act_lastPage</source>
            <translation>最后一页</translation>
        </message>
        <message>
            <source>act_adjust</source>
            <translation>亮度/对比度/伽马...</translation>
        </message>
        <message>
            <source>act_90Left</source>
            <translation>向左旋转 90 度</translation>
        </message>
        <message>
            <source>act_90Right</source>
            <translation>向右旋转 90 度</translation>
        </message>
        <message>
            <source>act_180</source>
            <translation>旋转 180 度</translation>
        </message>
        <message>
            <source>act_multiRotate</source>
            <translation>旋转多页...</translation>
        </message>
        <message>
            <source>act_autoCrop</source>
            <translation>裁剪/纠偏/去黑边...</translation>
        </message>
        <message>
            <source>act_signIn</source>
            <translation>登录...</translation>
        </message>
        <message>
            <source>act_passwordChange</source>
            <translation>修改密码...</translation>
        </message>
        <message>
            <source>act_signOut</source>
            <translation>注销</translation>
        </message>
        <message>
            <source>act_log</source>
            <translation>日志管理...</translation>
        </message>
        <message>
            <source>act_clrCache</source>
            <translation>缓存设置...</translation>
        </message>
        <message>
            <source>act_consume</source>
            <translation>耗材状态...</translation>
        </message>
        <message>
            <source>act_help</source>
            <translation>帮助</translation>
        </message>
        <message>
            <source>act_about</source>
            <translation>关于...</translation>
        </message>
        <message>
            <source>act_insertFromScanner</source>
            <translation>从扫描插入...</translation>
        </message>
        <message>
            <source>act_clearRoller</source>
            <translation>清除滚轮计数</translation>
        </message>
        <message>
            <source>act_imageEdit</source>
            <translation>图像编辑...</translation>
        </message>
        <message>
            <source>act_sortPages</source>
            <translation>书本排序</translation>
        </message>
        <message>
            <source>act_autoSave</source>
            <translation>自动保存</translation>
        </message>
        <message>
            <source>act_update</source>
            <translation>检查更新...</translation>
        </message>
        <message>
            <source>act_feedback</source>
            <translation>意见与反馈...</translation>
        </message>
        <message>
            <source>act_device_log</source>
            <translation>导出设备日志...</translation>
        </message>
        <message>
            <source>act_driver_log</source>
            <translation>导出驱动日志...</translation>
        </message>
        <message>
            <source>act_deleteFile</source>
            <translation>删除选中项</translation>
        </message>
        <message>
            <source>act_enhanceText</source>
            <translation>文字增强</translation>
        </message>
        <message>
            <source>act_selectDevice</source>
            <translation>选择设备源...</translation>
        </message>
        <message>
            <source>Please go to 'Menu Bar -&gt;Scan' to select a device</source>
            <translation>请在“菜单栏 -&gt; 扫描”中选择设备</translation>
        </message>
        <message>
            <source>auto save</source>
            <translation>自动保存</translation>
        </message>
        <message>
            <source>when switching pictures, save the edited pictures directly without reminding</source>
            <translation>切换图片时直接保存已编辑的图片，不再提示</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>警告</translation>
        </message>
        <message>
            <source>Device is Running!
Please finish scanning first.</source>
            <translation>设备正在运行！
请先停止扫描。</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>There are pictures that have not been saved.
Are you sure to close?</source>
            <translation>有图片尚未保存。
确定要关闭吗？</translation>
        </message>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>Are you sure to close?</source>
            <translation>确定要关闭吗？</translation>
        </message>
        <message>
            <source>default scheme</source>
            <translation>默认方案</translation>
        </message>
        <message>
            <source>Grid</source>
            <translation>多列显示</translation>
        </message>
        <message>
            <source>Move To...</source>
            <translation>移动到...</translation>
        </message>
        <message>
            <source>Insert files</source>
            <translation>插入文件</translation>
        </message>
        <message>
            <source>Open images</source>
            <translation>打开图像</translation>
        </message>
        <message>
            <source>Insert images</source>
            <translation>插入图像</translation>
        </message>
        <message>
            <source>modified, save it?</source>
            <translation>图像已修改，是否保存？</translation>
        </message>
        <message>
            <source>These files could not be deleted:</source>
            <translation>以下文件无法删除：</translation>
        </message>
        <message>
            <source>find savePath in thumbnail</source>
            <translation>列表中已存在同名图像</translation>
        </message>
        <message>
            <source>enabling automatic saving</source>
            <translation>启用自动保存</translation>
        </message>
        <message>
            <source>cancel auto save</source>
            <translation>取消自动保存</translation>
        </message>
        <message>
            <source>save image doc failed: </source>
            <translation>保存图像失败：</translation>
        </message>
        <message>
            <source>save succeed</source>
            <translation>保存成功</translation>
        </message>
        <message>
            <source>Automatically save the edited the edited iamge when switching pictures. To cancel, uncheck the menu item: image-&gt; automatically save</source>
            <translation>切换图片时已自动保存编辑过的图像。如需取消，请取消勾选菜单项：文件 -&gt; 自动保存</translation>
        </message>
        <message>
            <source>file lost, remove it?</source>
            <translation>文件丢失，是否删除？</translation>
        </message>
        <message>
            <source>toolBar displayed</source>
            <translation>工具栏已显示</translation>
        </message>
        <message>
            <source>toolBar hidden</source>
            <translation>工具栏已隐藏</translation>
        </message>
        <message>
            <source>statusBar displayed</source>
            <translation>状态栏已显示</translation>
        </message>
        <message>
            <source>statusBar hidden</source>
            <translation>状态栏已隐藏</translation>
        </message>
        <message>
            <source>thumbnailBar enabled</source>
            <translation>缩略图栏已显示</translation>
        </message>
        <message>
            <source>thumbnailBar hidden</source>
            <translation>缩略图栏已隐藏</translation>
        </message>
        <message>
            <source>colorInfo enabled</source>
            <translation>颜色信息已开启</translation>
        </message>
        <message>
            <source>colorInfo disenabled</source>
            <translation>颜色信息已关闭</translation>
        </message>
        <message>
            <source>act_stopScan</source>
            <translation>停止扫描</translation>
        </message>
        <message>
            <source>Device %1 is open</source>
            <translation>设备 %1 已打开</translation>
        </message>
        <message>
            <source>Stopping the scan...</source>
            <translation>正在停止扫描...</translation>
        </message>
        <message>
            <source>The scanner stopped: %1</source>
            <translation>扫描仪已停止：%1</translation>
        </message>
        <message>
            <source>The disk is full; scanning was stopped.</source>
            <translation>磁盘已满，扫描已停止。</translation>
        </message>
        <message>
            <source>Scanning: %1 page(s) received</source>
            <translation>正在扫描：已接收 %1 页</translation>
        </message>
        <message>
            <source>A scanned page could not be written to %1: %2</source>
            <translation>扫描的页面无法写入 %1：%2</translation>
        </message>
        <message>
            <source>Text recognition could not be started: %1</source>
            <translation>无法启动文字识别：%1</translation>
        </message>
        <message>
            <source>The text recognition program %1 could not be started for %2</source>
            <translation>无法为 %2 启动文字识别程序 %1</translation>
        </message>
        <message>
            <source>error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>Scan finished: %1 page(s) received</source>
            <translation>扫描完成：已接收 %1 页</translation>
        </message>
        <message>
            <source>This scan is complete. Do you want to continue scanning?</source>
            <translation>本次扫描已完成，是否继续扫描？</translation>
        </message>
        <message>
            <source>Prompt</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>binary</source>
            <translation>黑白</translation>
        </message>
        <message>
            <source>gray</source>
            <translation>灰度</translation>
        </message>
        <message>
            <source>rgb</source>
            <translation>彩色</translation>
        </message>
        <message>
            <source>cache path folder limit:%1</source>
            <translation>无法访问当前路径：%1
请尝试在[用户]菜单中登录管理员账户，并在[缓存设置]中更改缓存路径。</translation>
        </message>
        <message>
            <source>aquireinto folder limit:%1</source>
            <translation>无法访问当前路径：%1
请尝试在[扫描到]中更改路径。</translation>
        </message>
        <message>
            <source>Detected that there is less than 1GB of disk space. Do you want to continue?</source>
            <translation>检测到磁盘空间不足1GB，是否继续？</translation>
        </message>
        <message>
            <source>Already exist images in image list.
Do you want to clear?</source>
            <translation>图像列表中已存在图像。
是否清空？</translation>
        </message>
        <message>
            <source>Clear, then start scan</source>
            <translation>清空并开始扫描</translation>
        </message>
        <message>
            <source>Do NOT clear, then start scan</source>
            <translation>不清空并开始扫描</translation>
        </message>
        <message>
            <source>cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>The scan could not start: %1</source>
            <translation>无法开始扫描：%1</translation>
        </message>
        <message>
            <source>This scan is complete, but %1 page(s) could not be written. Do you want to continue scanning?</source>
            <translation>本次扫描已完成，但有 %1 页无法写入。是否继续扫描？</translation>
        </message>
        <message>
            <source>%1 was not carried out: the thumbnail bar is busy.</source>
            <translation>%1 未执行：缩略图栏正忙。</translation>
        </message>
        <message>
            <source>%1 was not carried out: the pages it names are no longer listed.</source>
            <translation>%1 未执行：其所指的页面已不在列表中。</translation>
        </message>
        <message>
            <source>Scanner sign-in: %1</source>
            <translation>扫描仪登录：%1</translation>
        </message>
        <message>
            <source>Sure to sign out administrator account?</source>
            <translation>确定注销管理员账户吗？</translation>
        </message>
        <message>
            <source>The new password could not be stored. The old password is still in force.</source>
            <translation>无法保存新密码，旧密码仍然有效。</translation>
        </message>
        <message>
            <source>Password changed.</source>
            <translation>密码已修改。</translation>
        </message>
        <message>
            <source>The device does not support this operation</source>
            <translation>设备不支持此操作</translation>
        </message>
        <message>
            <source>confirm operation</source>
            <translation>确认操作</translation>
        </message>
        <message>
            <source>are you sure to clear the roller count?</source>
            <translation>确定要清除滚轮计数吗？</translation>
        </message>
        <message>
            <source>Roller scanned count has been set to 0.</source>
            <translation>滚轮扫描计数已清零。</translation>
        </message>
        <message>
            <source>Roller scanned count reset failed.</source>
            <translation>滚轮扫描计数重置失败。</translation>
        </message>
        <message>
            <source>Adjustment failed: </source>
            <translation>调整失败：</translation>
        </message>
        <message>
            <source>Auto crop failed: </source>
            <translation>自动裁切失败：</translation>
        </message>
        <message>
            <source>Please select at least one picture before export</source>
            <translation>导出前请至少选择一张图片</translation>
        </message>
        <message>
            <source>rotate failed: </source>
            <translation>旋转失败：</translation>
        </message>
        <message>
            <source>The edited page could not be shown: </source>
            <translation>无法显示编辑后的页面：</translation>
        </message>
        <message>
            <source>The page was changed and is not saved yet.</source>
            <translation>页面已修改，尚未保存。</translation>
        </message>
        <message>
            <source>Move the %1 selected files to the trash?</source>
            <translation>将所选的 %1 个文件移到回收站？</translation>
        </message>
        <message>
            <source>Move this file to the trash?</source>
            <translation>将此文件移到回收站？</translation>
        </message>
        <message>
            <source>Move these %1 files to the trash?</source>
            <translation>将这 %1 个文件移到回收站？</translation>
        </message>
        <message>
            <source>%1 files deleted; there was no trash for %2 of them.</source>
            <translation>已删除 %1 个文件；其中 %2 个没有回收站，已永久删除。</translation>
        </message>
        <message>
            <source>%1 files moved to the trash.</source>
            <translation>已将 %1 个文件移到回收站。</translation>
        </message>
        <message>
            <source>These files could not be opened:</source>
            <translation>以下文件无法打开：</translation>
        </message>
        <message>
            <source>%1 files could not be opened.</source>
            <translation>%1 个文件无法打开。</translation>
        </message>
        <message>
            <source>The page has not changed; there was nothing to save.</source>
            <translation>页面没有改动，无需保存。</translation>
        </message>
        <message>
            <source>Saved: %1</source>
            <translation>已保存：%1</translation>
        </message>
        <message>
            <source>Page %1 of %2 cannot be read: the file is damaged or not a supported image.</source>
            <translation>无法读取 %2 的第 %1 页：文件已损坏或不是支持的图像。</translation>
        </message>
        <message>
            <source>Online service...</source>
            <translation>在线服务...</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>错误</translation>
        </message>
        <message>
            <source>Document missing! It would be deleted or renamed.</source>
            <translation>文档丢失！它可能已被删除或重命名。</translation>
        </message>
        <message>
            <source>about %1</source>
            <translation>关于 %1</translation>
        </message>
        <message>
            <source>tip</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>Other versions not available</source>
            <translation>没有其他可用版本</translation>
        </message>
        <message>
            <source>The upgrade package could not be downloaded.</source>
            <translation>无法下载升级包。</translation>
        </message>
        <message>
            <source>The downloaded upgrade package is damaged and was removed.</source>
            <translation>下载的升级包已损坏，已被删除。</translation>
        </message>
        <message>
            <source>start failed!</source>
            <translation>启动失败！</translation>
        </message>
        <message>
            <source>Images and documents (%1)</source>
            <translation>图像和文档 (%1)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>所有文件 (*)</translation>
        </message>
        <message>
            <source>1 file could not be opened.</source>
            <translation>1 个文件无法打开。</translation>
        </message>
        <message>
            <source>Page %1 of %2 is damaged: only the part shown could be read.</source>
            <translation>%2 的第 %1 页已损坏：只能读取显示的部分。</translation>
        </message>
    </context>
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
        <message>
            <source>Scan cancelled</source>
            <translation>扫描已取消</translation>
        </message>
        <message>
            <source>No scanner found</source>
            <translation>未找到扫描仪</translation>
        </message>
        <message>
            <source>Not supported by this scanner</source>
            <translation>此扫描仪不支持该功能</translation>
        </message>
        <message>
            <source>The scanner is busy</source>
            <translation>扫描仪正忙</translation>
        </message>
        <message>
            <source>Paper jam</source>
            <translation>卡纸</translation>
        </message>
        <message>
            <source>The scanner cover is open</source>
            <translation>扫描仪盖板已打开</translation>
        </message>
        <message>
            <source>The document feeder is empty</source>
            <translation>自动进纸器中没有纸张</translation>
        </message>
        <message>
            <source>The scanner was disconnected</source>
            <translation>扫描仪已断开连接</translation>
        </message>
        <message>
            <source>Scanner input/output error</source>
            <translation>扫描仪输入/输出错误</translation>
        </message>
        <message>
            <source>Access to the scanner was denied</source>
            <translation>扫描仪拒绝访问</translation>
        </message>
        <message>
            <source>Invalid scanner option</source>
            <translation>无效的扫描仪选项</translation>
        </message>
        <message>
            <source>The file is damaged; only part of it could be read</source>
            <translation>文件已损坏，只能读取其中一部分</translation>
        </message>
    </context>
    <context>
        <name>ScannerSettingsDialog</name>
        <message>
            <source>Scanner settings</source>
            <translation>扫描仪设置</translation>
        </message>
    </context>
    <context>
        <name>ServiceSettings</name>
        <message>
            <source>The service address must be an http or https address, such as https://service.example.org/.</source>
            <translation>服务地址必须是 http 或 https 地址，例如 https://service.example.org/。</translation>
        </message>
    </context>
    <context>
        <name>UpgradeInstallWindow</name>
        <message>
            <source>close</source>
            <translation>关闭</translation>
        </message>
        <message>
            <source>upgrade online</source>
            <translation>在线升级</translation>
        </message>
        <message>
            <source>Package: %1</source>
            <translation>软件包：%1</translation>
        </message>
        <message>
            <source>Version: %1</source>
            <translation>版本：%1</translation>
        </message>
        <message>
            <source>Installing the new version...</source>
            <translation>正在安装新版本……</translation>
        </message>
        <message>
            <source>The package tool could not be started: %1</source>
            <translation>无法启动软件包工具：%1</translation>
        </message>
        <message>
            <source>The upgrade failed (exit code %1). The output of the package tool is shown above.</source>
            <translation>升级失败（退出码 %1）。软件包工具的输出显示在上方。</translation>
        </message>
        <message>
            <source>The new version is installed.</source>
            <translation>新版本已安装。</translation>
        </message>
        <message>
            <source>The new version is installed, but %1 could not be started.</source>
            <translation>新版本已安装，但无法启动 %1。</translation>
        </message>
    </context>
    <context>
        <name>UpgradeOffer</name>
        <message>
            <source>The current version is the latest!  The current version number is : </source>
            <translation>当前版本已是最新版本！当前版本号为：</translation>
        </message>
        <message>
            <source>Discover the new version : </source>
            <translation>发现新版本：</translation>
        </message>
        <message>
            <source> ,the current version is : </source>
            <translation>，当前版本为：</translation>
        </message>
        <message>
            <source>upgrade contents: 
</source>
            <translation>升级内容：
</translation>
        </message>
    </context>
    <context>
        <name>UpgradePackageCheck</name>
        <message>
            <source>The upgrade package %1 does not exist.</source>
            <translation>升级包 %1 不存在。</translation>
        </message>
        <message>
            <source>%1 is not a software package.</source>
            <translation>%1 不是软件包。</translation>
        </message>
        <message>
            <source>%1 is not a package of this program.</source>
            <translation>%1 不是本程序的软件包。</translation>
        </message>
    </context>
    <context>
        <name>VirtualScanner</name>
        <message>
            <source>Scan mode</source>
            <translation>扫描模式</translation>
        </message>
        <message>
            <source>Geometry</source>
            <translation>扫描区域</translation>
        </message>
        <message>
            <source>Enhancement</source>
            <translation>图像增强</translation>
        </message>
        <message>
            <source>Virtual scanner</source>
            <translation>虚拟扫描仪</translation>
        </message>
        <message>
            <source>Scan source</source>
            <translation>纸张来源</translation>
        </message>
        <message>
            <source>Where the paper is fed from.</source>
            <translation>纸张从何处送入。</translation>
        </message>
        <message>
            <source>Colour, grey or black-and-white pages.</source>
            <translation>彩色、灰度或黑白页面。</translation>
        </message>
        <message>
            <source>Scan resolution</source>
            <translation>扫描分辨率</translation>
        </message>
        <message>
            <source>Dots per inch of the scanned pages.</source>
            <translation>扫描页面的每英寸点数。</translation>
        </message>
        <message>
            <source>Top-left x</source>
            <translation>左上角 x</translation>
        </message>
        <message>
            <source>Left edge of the scan area.</source>
            <translation>扫描区域的左边缘。</translation>
        </message>
        <message>
            <source>Top-left y</source>
            <translation>左上角 y</translation>
        </message>
        <message>
            <source>Top edge of the scan area.</source>
            <translation>扫描区域的上边缘。</translation>
        </message>
        <message>
            <source>Bottom-right x</source>
            <translation>右下角 x</translation>
        </message>
        <message>
            <source>Right edge of the scan area.</source>
            <translation>扫描区域的右边缘。</translation>
        </message>
        <message>
            <source>Bottom-right y</source>
            <translation>右下角 y</translation>
        </message>
        <message>
            <source>Bottom edge of the scan area.</source>
            <translation>扫描区域的下边缘。</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>亮度</translation>
        </message>
        <message>
            <source>Makes the pages lighter or darker.</source>
            <translation>使页面更亮或更暗。</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Spreads or narrows the grey levels.</source>
            <translation>拉开或收窄灰度层次。</translation>
        </message>
        <message>
            <source>Page content</source>
            <translation>页面内容</translation>
        </message>
        <message>
            <source>Generated test pages, or the images of a folder.</source>
            <translation>生成的测试页面，或某个文件夹中的图像。</translation>
        </message>
        <message>
            <source>Image folder</source>
            <translation>图像文件夹</translation>
        </message>
        <message>
            <source>The folder whose images are fed as pages, in the order of their names.</source>
            <translation>按名称顺序将其中图像作为页面送入的文件夹。</translation>
        </message>
        <message>
            <source>Pages per load</source>
            <translation>每次装纸页数</translation>
        </message>
        <message>
            <source>How many generated sheets the document feeder holds.</source>
            <translation>自动进纸器中生成的纸张数量。</translation>
        </message>
        <message>
            <source>Test script</source>
            <translation>测试脚本</translation>
        </message>
        <message>
            <source>Comma-separated page kinds and faults fed in order, for tests.</source>
            <translation>以逗号分隔、按顺序送入的页面类型和故障，用于测试。</translation>
        </message>
        <message>
            <source>Delay per page (ms)</source>
            <translation>每页延时（毫秒）</translation>
        </message>
        <message>
            <source>Time each page takes to scan, for tests of cancelling.</source>
            <translation>每页扫描所需时间，用于测试取消。</translation>
        </message>
    </context>
    <context>
        <name>Widget_Imgproc_Base</name>
        <message>
            <source>Brightness</source>
            <translation>亮度</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Gamma correction</source>
            <translation>伽马校正</translation>
        </message>
    </context>
    <context>
        <name>Widget_Imgproc_SideBar</name>
        <message>
            <source>Form</source>
            <translation>表单</translation>
        </message>
        <message>
            <source>Ok</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
        <message>
            <source>Enhance Text</source>
            <translation>文字增强</translation>
        </message>
        <message>
            <source>Brightness</source>
            <translation>亮度</translation>
        </message>
        <message>
            <source>Gamma correction</source>
            <translation>伽马校正</translation>
        </message>
        <message>
            <source>Contrast</source>
            <translation>对比度</translation>
        </message>
        <message>
            <source>Restore defaults</source>
            <translation>恢复默认值</translation>
        </message>
    </context>
    <context>
        <name>Widget_StatusBar</name>
        <message>
            <source>Form</source>
            <translation>表单</translation>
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
            <translation>页码</translation>
        </message>
        <message>
            <source>size</source>
            <translation>尺寸</translation>
        </message>
        <message>
            <source>mousePos</source>
            <translation>坐标</translation>
        </message>
        <message>
            <source>zoom</source>
            <translation>缩放</translation>
        </message>
    </context>
    <context>
        <name>XMImgThumb</name>
        <message>
            <source>tips</source>
            <translation>提示</translation>
        </message>
        <message>
            <source>file have been loaded</source>
            <translation>该文件已在列表中。</translation>
        </message>
        <message>
            <source>file have been loaded, do you want to move to end?</source>
            <translation>该文件已在列表中，是否移动到末尾？</translation>
        </message>
        <message>
            <source>file have been loaded, do you want to move to specified location?</source>
            <translation>该文件已在列表中，是否移动到指定位置？</translation>
        </message>
        <message>
            <source>some files have been loaded, do you want to move to end?</source>
            <translation>部分文件已在列表中，是否移动到末尾？</translation>
        </message>
        <message>
            <source>some files have been loaded, do you want to move to specified location?</source>
            <translation>部分文件已在列表中，是否移动到指定位置？</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>询问</translation>
        </message>
        <message>
            <source>unsupported file format</source>
            <translation>不支持的文件格式</translation>
        </message>
        <message>
            <source>1 page</source>
            <translation>1 页</translation>
        </message>
        <message>
            <source>%1 pages</source>
            <translation>%1 页</translation>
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
            <translation>未找到设备。</translation>
        </message>
        <message>
            <source>Searching for devices...</source>
            <translation>正在搜索设备...</translation>
        </message>
    </context>
    <context>
        <name>xmscan::ScannerSettingsDialog</name>
        <message>
            <source>Other options</source>
            <translation>其他选项</translation>
        </message>
        <message>
            <source>Scan area</source>
            <translation>扫描区域</translation>
        </message>
        <message>
            <source>Maximum</source>
            <translation>最大</translation>
        </message>
        <message>
            <source>Custom</source>
            <translation>自定义</translation>
        </message>
        <message>
            <source>Paper size:</source>
            <translation>纸张大小：</translation>
        </message>
        <message>
            <source>The scanner does not take this value for "%1".</source>
            <translation>扫描仪不接受“%1”的这个值。</translation>
        </message>
    </context>
    <context>
        <name>FileProbe</name>
        <message>
            <source>the file does not exist</source>
            <translation>文件不存在</translation>
        </message>
        <message>
            <source>it is not a file</source>
            <translation>它不是文件</translation>
        </message>
        <message>
            <source>it cannot be read (%1)</source>
            <translation>无法读取（%1）</translation>
        </message>
        <message>
            <source>the file is empty</source>
            <translation>文件为空</translation>
        </message>
        <message>
            <source>it is not an image or document in a format this program reads</source>
            <translation>不是本程序能读取的图像或文档格式</translation>
        </message>
        <message>
            <source>it is damaged: its first page cannot be decoded</source>
            <translation>文件已损坏：无法解码第一页</translation>
        </message>
    </context>
</TS>
