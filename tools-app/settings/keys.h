#pragma once

#include "base/types.h"

// The name of every setting. schema.cpp has their kinds and defaults.

inline constexpr WStringView kKeyLastSelectedWizard = W("LastSelectedWizard");

inline constexpr WStringView kKeyGeneralVersion = W("General.Version");
inline constexpr WStringView kKeyGeneralUnits = W("General.Units");

inline constexpr WStringView kKeyGeneralSourceFolderName = W("General.Source.FolderName");
inline constexpr WStringView kKeyGeneralSourceFileName = W("General.Source.FileName");

inline constexpr WStringView kKeyGeneralDestinationFolderName = W("General.Destination.FolderName");
inline constexpr WStringView kKeyGeneralDestinationUseSourceFolder =
    W("General.Destination.UseSourceFolder");
inline constexpr WStringView kKeyGeneralDestinationFileName = W("General.Destination.FileName");

inline constexpr WStringView kKeyGeneralViewAutomatic = W("General.View.Automatic");
inline constexpr WStringView kKeyGeneralViewAppName = W("General.View.AppName");

inline constexpr WStringView kKeyGeneralBookmarksTemplate = W("General.BookmarksTemplate");

inline constexpr WStringView kKeyGeneralInputListStyle = W("General.InputList.Style");
inline constexpr WStringView kKeyGeneralInputListSort = W("General.InputList.Sort");

inline constexpr WStringView kKeyConversionImagesMode = W("Conversion.Images.Mode");
inline constexpr WStringView kKeyConversionImagesCountV = W("Conversion.Images.CountV");
inline constexpr WStringView kKeyConversionImagesCountH = W("Conversion.Images.CountH");
inline constexpr WStringView kKeyConversionImagesSpaceV = W("Conversion.Images.SpaceV");
inline constexpr WStringView kKeyConversionImagesSpaceH = W("Conversion.Images.SpaceH");
inline constexpr WStringView kKeyConversionImagesAlignV = W("Conversion.Images.AlignV");
inline constexpr WStringView kKeyConversionImagesAlignH = W("Conversion.Images.AlignH");
inline constexpr WStringView kKeyConversionImagesUseLayoutForFileMode =
    W("Conversion.Images.UseLayoutForFileMode");

inline constexpr WStringView kKeyConversionPagesMode = W("Conversion.Pages.Mode");
inline constexpr WStringView kKeyConversionPagesIncludeBookmarks =
    W("Conversion.Pages.IncludeBookmarks");

inline constexpr WStringView kKeyConversionTextMode = W("Conversion.Text.Mode");
inline constexpr WStringView kKeyConversionTextColumnsCount = W("Conversion.Text.Columns.Count");
inline constexpr WStringView kKeyConversionTextColumnsSpace = W("Conversion.Text.Columns.Space");
inline constexpr WStringView kKeyConversionTextColumnsLine = W("Conversion.Text.Columns.Line");
inline constexpr WStringView kKeyConversionTextTagEnable = W("Conversion.Text.Tag.Enable");
inline constexpr WStringView kKeyConversionTextTagType = W("Conversion.Text.Tag.Type");
inline constexpr WStringView kKeyConversionTextTagAlign = W("Conversion.Text.Tag.Align");
inline constexpr WStringView kKeyConversionTextTagIndent = W("Conversion.Text.Tag.Indent");
inline constexpr WStringView kKeyConversionTextTagSpace = W("Conversion.Text.Tag.Space");
inline constexpr WStringView kKeyConversionTextTagTextCharSpace =
    W("Conversion.Text.Tag.Text.CharSpace");
inline constexpr WStringView kKeyConversionTextTagTextWordSpace =
    W("Conversion.Text.Tag.Text.WordSpace");
inline constexpr WStringView kKeyConversionTextTagTextRenderingMode =
    W("Conversion.Text.Tag.Text.RenderingMode");
inline constexpr WStringView kKeyConversionTextTagTextLineWidth =
    W("Conversion.Text.Tag.Text.LineWidth");
inline constexpr WStringView kKeyConversionTextTagTextColor = W("Conversion.Text.Tag.Text.Color");
inline constexpr WStringView kKeyConversionTextTagTextSize = W("Conversion.Text.Tag.Text.Size");
inline constexpr WStringView kKeyConversionTextTagTextScale = W("Conversion.Text.Tag.Text.Scale");
inline constexpr WStringView kKeyConversionTextTagText = W("Conversion.Text.Tag.Text");
inline constexpr WStringView kKeyConversionTextTagFontName = W("Conversion.Text.Tag.Font.Name");
inline constexpr WStringView kKeyConversionTextTagFontWeight = W("Conversion.Text.Tag.Font.Weight");
inline constexpr WStringView kKeyConversionTextTagFontItalic = W("Conversion.Text.Tag.Font.Italic");
inline constexpr WStringView kKeyConversionTextTagLineColor = W("Conversion.Text.Tag.Line.Color");
inline constexpr WStringView kKeyConversionTextTagLineWidth = W("Conversion.Text.Tag.Line.Width");

inline constexpr WStringView kKeyExtractionImagesMode = W("Extraction.Images.Mode");
inline constexpr WStringView kKeyExtractionImagesReverse = W("Extraction.Images.Reverse");
inline constexpr WStringView kKeyExtractionImagesAsOnPages = W("Extraction.Images.AsOnPages");
inline constexpr WStringView kKeyExtractionImagesFormat = W("Extraction.Images.Format");
inline constexpr WStringView kKeyExtractionImagesMultiPagedFormat =
    W("Extraction.Images.MultiPaged.Format");

inline constexpr WStringView kKeyExtractionTextMode = W("Extraction.Text.Mode");
inline constexpr WStringView kKeyExtractionTextType = W("Extraction.Text.Type");
inline constexpr WStringView kKeyExtractionTextPlainCodePage = W("Extraction.Text.Plain.CodePage");
inline constexpr WStringView kKeyExtractionTextWordSpaceMode = W("Extraction.Text.WordSpaceMode");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsInclude =
    W("Extraction.Text.RTF.Graphics.Include");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsFormat =
    W("Extraction.Text.RTF.Graphics.Format");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorScale =
    W("Extraction.Text.RTF.Graphics.Color.Scale");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorScaleDPI =
    W("Extraction.Text.RTF.Graphics.Color.ScaleDPI");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorScaleMethod =
    W("Extraction.Text.RTF.Graphics.Color.ScaleMethod");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorConvert =
    W("Extraction.Text.RTF.Graphics.Color.Convert");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorConvertMethod =
    W("Extraction.Text.RTF.Graphics.Color.ConvertMethod");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsColorDithering =
    W("Extraction.Text.RTF.Graphics.Color.Dithering");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedScale =
    W("Extraction.Text.RTF.Graphics.Indexed.Scale");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedScaleDPI =
    W("Extraction.Text.RTF.Graphics.Indexed.ScaleDPI");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedScaleMethod =
    W("Extraction.Text.RTF.Graphics.Indexed.ScaleMethod");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedConvert =
    W("Extraction.Text.RTF.Graphics.Indexed.Convert");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedConvertMethod =
    W("Extraction.Text.RTF.Graphics.Indexed.ConvertMethod");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsIndexedDithering =
    W("Extraction.Text.RTF.Graphics.Indexed.Dithering");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsMonochromeScale =
    W("Extraction.Text.RTF.Graphics.Monochrome.Scale");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsMonochromeScaleDPI =
    W("Extraction.Text.RTF.Graphics.Monochrome.ScaleDPI");
inline constexpr WStringView kKeyExtractionTextRTFGraphicsMonochromeScaleMethod =
    W("Extraction.Text.RTF.Graphics.Monochrome.ScaleMethod");

inline constexpr WStringView kKeySendMode = W("Send.Mode");
inline constexpr WStringView kKeySendTimeout = W("Send.Timeout");

inline constexpr WStringView kKeySendMailFrom = W("Send.Mail.From");
inline constexpr WStringView kKeySendMailTo = W("Send.Mail.To");
inline constexpr WStringView kKeySendMailCC = W("Send.Mail.CC");
inline constexpr WStringView kKeySendMailSubject = W("Send.Mail.Subject");
inline constexpr WStringView kKeySendMailContent = W("Send.Mail.Content");

inline constexpr WStringView kKeySendSMTPServer = W("Send.SMTP.Server");
inline constexpr WStringView kKeySendSMTPPort = W("Send.SMTP.Port");
inline constexpr WStringView kKeySendSMTPUserName = W("Send.SMTP.UserName");
inline constexpr WStringView kKeySendSMTPPassword = W("Send.SMTP.Password");
inline constexpr WStringView kKeySendSMTPNeedAuth = W("Send.SMTP.NeedAuth");
inline constexpr WStringView kKeySendSMTPNeedTLS = W("Send.SMTP.NeedTLS");

inline constexpr WStringView kKeySendFTPServer = W("Send.FTP.Server");
inline constexpr WStringView kKeySendFTPPort = W("Send.FTP.Port");
inline constexpr WStringView kKeySendFTPUserName = W("Send.FTP.UserName");
inline constexpr WStringView kKeySendFTPPassword = W("Send.FTP.Password");
inline constexpr WStringView kKeySendFTPPassive = W("Send.FTP.Passive");

inline constexpr WStringView kKeySendHTTPServer = W("Send.HTTP.Server");
inline constexpr WStringView kKeySendHTTPPort = W("Send.HTTP.Port");
inline constexpr WStringView kKeySendHTTPUserName = W("Send.HTTP.UserName");
inline constexpr WStringView kKeySendHTTPPassword = W("Send.HTTP.Password");
inline constexpr WStringView kKeySendHTTPField = W("Send.HTTP.Field");

inline constexpr WStringView kKeySendPROXYServer = W("Send.PROXY.Server");
inline constexpr WStringView kKeySendPROXYPort = W("Send.PROXY.Port");
inline constexpr WStringView kKeySendPROXYUserName = W("Send.PROXY.UserName");
inline constexpr WStringView kKeySendPROXYPassword = W("Send.PROXY.Password");
inline constexpr WStringView kKeySendPROXYDirect = W("Send.PROXY.Direct");
inline constexpr WStringView kKeySendPROXYUseIE = W("Send.PROXY.UseIE");

inline constexpr WStringView kKeyDocumentGeneralVersion = W("Document.General.Version");
inline constexpr WStringView kKeyDocumentGeneralEarlierCompatible =
    W("Document.General.EarlierCompatible");
inline constexpr WStringView kKeyDocumentGeneralViewerHideToolbar =
    W("Document.General.Viewer.HideToolbar");
inline constexpr WStringView kKeyDocumentGeneralViewerHideMenubar =
    W("Document.General.Viewer.HideMenubar");
inline constexpr WStringView kKeyDocumentGeneralViewerHideWindowUI =
    W("Document.General.Viewer.HideWindowUI");
inline constexpr WStringView kKeyDocumentGeneralViewerShowDocumentTitle =
    W("Document.General.Viewer.ShowDocumentTitle");
inline constexpr WStringView kKeyDocumentGeneralViewerFitWindow =
    W("Document.General.Viewer.FitWindow");
inline constexpr WStringView kKeyDocumentGeneralViewerCenterWindow =
    W("Document.General.Viewer.CenterWindow");
inline constexpr WStringView kKeyDocumentGeneralViewerTextRightToLeft =
    W("Document.General.Viewer.TextRightToLeft");
inline constexpr WStringView kKeyDocumentGeneralPageLayout = W("Document.General.PageLayout");
inline constexpr WStringView kKeyDocumentGeneralPageMode = W("Document.General.PageMode");

inline constexpr WStringView kKeyDocumentCompressionGraphics = W("Document.Compression.Graphics");
inline constexpr WStringView kKeyDocumentCompressionText = W("Document.Compression.Text");
inline constexpr WStringView kKeyDocumentCompressionAscii = W("Document.Compression.Ascii");
inline constexpr WStringView kKeyDocumentCompressionColorType =
    W("Document.Compression.Color.Type");
inline constexpr WStringView kKeyDocumentCompressionColorJpegQuality =
    W("Document.Compression.Color.JpegQuality");
inline constexpr WStringView kKeyDocumentCompressionIndexedType =
    W("Document.Compression.Indexed.Type");
inline constexpr WStringView kKeyDocumentCompressionMonochromeType =
    W("Document.Compression.Monochrome.Type");
inline constexpr WStringView kKeyDocumentCompressionMonochromeJbig2Method =
    W("Document.Compression.Monochrome.Jbig2Method");

inline constexpr WStringView kKeyDocumentOptimizationFull = W("Document.Optimization.Full");
inline constexpr WStringView kKeyDocumentOptimizationFonts = W("Document.Optimization.Fonts");
inline constexpr WStringView kKeyDocumentOptimizationStreams = W("Document.Optimization.Streams");
inline constexpr WStringView kKeyDocumentOptimizationNamedDestinations =
    W("Document.Optimization.NamedDestinations");

inline constexpr WStringView kKeyDocumentSecurityEnable = W("Document.Security.Enable");
inline constexpr WStringView kKeyDocumentSecurityEncryptionLevel =
    W("Document.Security.EncryptionLevel");
inline constexpr WStringView kKeyDocumentSecurityUserPassword = W("Document.Security.UserPassword");
inline constexpr WStringView kKeyDocumentSecurityOwnerPassword =
    W("Document.Security.OwnerPassword");
inline constexpr WStringView kKeyDocumentSecurityEnableUserPassword =
    W("Document.Security.EnableUserPassword");
inline constexpr WStringView kKeyDocumentSecurityEnableOwnerPassword =
    W("Document.Security.EnableOwnerPassword");
inline constexpr WStringView kKeyDocumentSecurity40AllowChanging =
    W("Document.Security.40.AllowChanging");
inline constexpr WStringView kKeyDocumentSecurity40AllowPrinting =
    W("Document.Security.40.AllowPrinting");
inline constexpr WStringView kKeyDocumentSecurity40AllowCopyExtract =
    W("Document.Security.40.AllowCopyExtract");
inline constexpr WStringView kKeyDocumentSecurity40AllowAnnotationsChanging =
    W("Document.Security.40.AllowAnnotationsChanging");
inline constexpr WStringView kKeyDocumentSecurity128AllowAccessing =
    W("Document.Security.128.AllowAccessing");
inline constexpr WStringView kKeyDocumentSecurity128AllowChanging =
    W("Document.Security.128.AllowChanging");
inline constexpr WStringView kKeyDocumentSecurity128AllowPrinting =
    W("Document.Security.128.AllowPrinting");
inline constexpr WStringView kKeyDocumentSecurity128AllowFinePrinting =
    W("Document.Security.128.AllowFinePrinting");
inline constexpr WStringView kKeyDocumentSecurity128AllowCopyExtract =
    W("Document.Security.128.AllowCopyExtract");
inline constexpr WStringView kKeyDocumentSecurity128AllowAssembly =
    W("Document.Security.128.AllowAssembly");
inline constexpr WStringView kKeyDocumentSecurity128AllowFormFilling =
    W("Document.Security.128.AllowFormFilling");
inline constexpr WStringView kKeyDocumentSecurity128AllowAnnotationsChanging =
    W("Document.Security.128.AllowAnnotationsChanging");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignEnable =
    W("Document.Security.DigitalSign.Enable");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignMode =
    W("Document.Security.DigitalSign.Mode");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignType =
    W("Document.Security.DigitalSign.Type");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignSystemCertHash =
    W("Document.Security.DigitalSign.System.CertHash");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignPersonalFileName =
    W("Document.Security.DigitalSign.Personal.FileName");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignPersonalPassword =
    W("Document.Security.DigitalSign.Personal.Password");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignPersonalCertHash =
    W("Document.Security.DigitalSign.Personal.CertHash");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignPageNumber =
    W("Document.Security.DigitalSign.PageNumber");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignLeft =
    W("Document.Security.DigitalSign.Left");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignTop =
    W("Document.Security.DigitalSign.Top");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignWidth =
    W("Document.Security.DigitalSign.Width");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignHeight =
    W("Document.Security.DigitalSign.Height");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignGraphicMode =
    W("Document.Security.DigitalSign.Graphic.Mode");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignGraphicFileName =
    W("Document.Security.DigitalSign.Graphic.FileName");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowName =
    W("Document.Security.DigitalSign.ShowName");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowReason =
    W("Document.Security.DigitalSign.ShowReason");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowDate =
    W("Document.Security.DigitalSign.ShowDate");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowDName =
    W("Document.Security.DigitalSign.ShowDName");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowLocation =
    W("Document.Security.DigitalSign.ShowLocation");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignShowLabels =
    W("Document.Security.DigitalSign.ShowLabels");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignReason =
    W("Document.Security.DigitalSign.Reason");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignLocation =
    W("Document.Security.DigitalSign.Location");
inline constexpr WStringView kKeyDocumentSecurityDigitalSignContactInfo =
    W("Document.Security.DigitalSign.ContactInfo");

inline constexpr WStringView kKeyDocumentInfoPresent = W("Document.Info.Present");
inline constexpr WStringView kKeyDocumentInfoTitle = W("Document.Info.Title");
inline constexpr WStringView kKeyDocumentInfoSubject = W("Document.Info.Subject");
inline constexpr WStringView kKeyDocumentInfoAuthor = W("Document.Info.Author");
inline constexpr WStringView kKeyDocumentInfoKeywords = W("Document.Info.Keywords");
inline constexpr WStringView kKeyDocumentInfoCreator = W("Document.Info.Creator");
inline constexpr WStringView kKeyDocumentInfoProducer = W("Document.Info.Producer");

inline constexpr WStringView kKeyDocumentPageFormat = W("Document.Page.Format");
inline constexpr WStringView kKeyDocumentPageOrientation = W("Document.Page.Orientation");
inline constexpr WStringView kKeyDocumentPageRotate = W("Document.Page.Rotate");
inline constexpr WStringView kKeyDocumentPageMediaBoxLeft = W("Document.Page.MediaBox.Left");
inline constexpr WStringView kKeyDocumentPageMediaBoxTop = W("Document.Page.MediaBox.Top");
inline constexpr WStringView kKeyDocumentPageMediaBoxRight = W("Document.Page.MediaBox.Right");
inline constexpr WStringView kKeyDocumentPageMediaBoxBottom = W("Document.Page.MediaBox.Bottom");
inline constexpr WStringView kKeyDocumentPageCropBoxLeft = W("Document.Page.CropBox.Left");
inline constexpr WStringView kKeyDocumentPageCropBoxTop = W("Document.Page.CropBox.Top");
inline constexpr WStringView kKeyDocumentPageCropBoxRight = W("Document.Page.CropBox.Right");
inline constexpr WStringView kKeyDocumentPageCropBoxBottom = W("Document.Page.CropBox.Bottom");
inline constexpr WStringView kKeyDocumentPageMarginsLeft = W("Document.Page.Margins.Left");
inline constexpr WStringView kKeyDocumentPageMarginsTop = W("Document.Page.Margins.Top");
inline constexpr WStringView kKeyDocumentPageMarginsRight = W("Document.Page.Margins.Right");
inline constexpr WStringView kKeyDocumentPageMarginsBottom = W("Document.Page.Margins.Bottom");
inline constexpr WStringView kKeyDocumentPageThumbnailFileName =
    W("Document.Page.Thumbnail.FileName");
inline constexpr WStringView kKeyDocumentPageThumbnailScale = W("Document.Page.Thumbnail.Scale");
inline constexpr WStringView kKeyDocumentPageThumbnailKeepAspect =
    W("Document.Page.Thumbnail.KeepAspect");

inline constexpr WStringView kKeyDocumentTextAlign = W("Document.Text.Align");
inline constexpr WStringView kKeyDocumentTextNewLineMode = W("Document.Text.NewLineMode");
inline constexpr WStringView kKeyDocumentTextParagraphIndent = W("Document.Text.ParagraphIndent");
inline constexpr WStringView kKeyDocumentTextParagraphSpace = W("Document.Text.ParagraphSpace");
inline constexpr WStringView kKeyDocumentTextLineSpace = W("Document.Text.LineSpace");
inline constexpr WStringView kKeyDocumentTextLineWidth = W("Document.Text.LineWidth");
inline constexpr WStringView kKeyDocumentTextWordSpace = W("Document.Text.WordSpace");
inline constexpr WStringView kKeyDocumentTextCharSpace = W("Document.Text.CharSpace");
inline constexpr WStringView kKeyDocumentTextRenderingMode = W("Document.Text.RenderingMode");
inline constexpr WStringView kKeyDocumentTextColor = W("Document.Text.Color");
inline constexpr WStringView kKeyDocumentTextDetectURL = W("Document.Text.DetectURL");
inline constexpr WStringView kKeyDocumentTextSize = W("Document.Text.Size");
inline constexpr WStringView kKeyDocumentTextScale = W("Document.Text.Scale");

inline constexpr WStringView kKeyDocumentFontName = W("Document.Font.Name");
inline constexpr WStringView kKeyDocumentFontWeight = W("Document.Font.Weight");
inline constexpr WStringView kKeyDocumentFontItalic = W("Document.Font.Italic");

inline constexpr WStringView kKeyDocumentGraphicsColorScale = W("Document.Graphics.Color.Scale");
inline constexpr WStringView kKeyDocumentGraphicsColorScaleDPI =
    W("Document.Graphics.Color.ScaleDPI");
inline constexpr WStringView kKeyDocumentGraphicsColorScaleMethod =
    W("Document.Graphics.Color.ScaleMethod");
inline constexpr WStringView kKeyDocumentGraphicsColorConvert =
    W("Document.Graphics.Color.Convert");
inline constexpr WStringView kKeyDocumentGraphicsColorConvertMethod =
    W("Document.Graphics.Color.ConvertMethod");
inline constexpr WStringView kKeyDocumentGraphicsColorDithering =
    W("Document.Graphics.Color.Dithering");
inline constexpr WStringView kKeyDocumentGraphicsIndexedScale =
    W("Document.Graphics.Indexed.Scale");
inline constexpr WStringView kKeyDocumentGraphicsIndexedScaleDPI =
    W("Document.Graphics.Indexed.ScaleDPI");
inline constexpr WStringView kKeyDocumentGraphicsIndexedScaleMethod =
    W("Document.Graphics.Indexed.ScaleMethod");
inline constexpr WStringView kKeyDocumentGraphicsIndexedConvert =
    W("Document.Graphics.Indexed.Convert");
inline constexpr WStringView kKeyDocumentGraphicsIndexedConvertMethod =
    W("Document.Graphics.Indexed.ConvertMethod");
inline constexpr WStringView kKeyDocumentGraphicsIndexedDithering =
    W("Document.Graphics.Indexed.Dithering");
inline constexpr WStringView kKeyDocumentGraphicsMonochromeScale =
    W("Document.Graphics.Monochrome.Scale");
inline constexpr WStringView kKeyDocumentGraphicsMonochromeScaleDPI =
    W("Document.Graphics.Monochrome.ScaleDPI");
inline constexpr WStringView kKeyDocumentGraphicsMonochromeScaleMethod =
    W("Document.Graphics.Monochrome.ScaleMethod");

inline constexpr WStringView kKeyDocumentHyperlinksRules = W("Document.HyperlinksRules");

inline constexpr WStringView kKeyDocumentHyperlinkCasesensitive =
    W("Document.Hyperlink.Casesensitive");

inline constexpr WStringView kKeyDocumentPagesNumberingEnable =
    W("Document.Pages.Numbering.Enable");
inline constexpr WStringView kKeyDocumentPagesNumberingMode = W("Document.Pages.Numbering.Mode");
inline constexpr WStringView kKeyDocumentPagesNumberingPosition =
    W("Document.Pages.Numbering.Position");
inline constexpr WStringView kKeyDocumentPagesNumberingAlign = W("Document.Pages.Numbering.Align");
inline constexpr WStringView kKeyDocumentPagesNumberingStartAt =
    W("Document.Pages.Numbering.StartAt");
inline constexpr WStringView kKeyDocumentPagesNumberingShowOnFirst =
    W("Document.Pages.Numbering.ShowOnFirst");
inline constexpr WStringView kKeyDocumentPagesNumberingRangesKind =
    W("Document.Pages.Numbering.Ranges.Kind");
inline constexpr WStringView kKeyDocumentPagesNumberingRangesExactlyText =
    W("Document.Pages.Numbering.Ranges.ExactlyText");
inline constexpr WStringView kKeyDocumentPagesNumberingText = W("Document.Pages.Numbering.Text");
inline constexpr WStringView kKeyDocumentPagesNumberingTextCharSpace =
    W("Document.Pages.Numbering.Text.CharSpace");
inline constexpr WStringView kKeyDocumentPagesNumberingTextWordSpace =
    W("Document.Pages.Numbering.Text.WordSpace");
inline constexpr WStringView kKeyDocumentPagesNumberingTextRenderingMode =
    W("Document.Pages.Numbering.Text.RenderingMode");
inline constexpr WStringView kKeyDocumentPagesNumberingTextLineWidth =
    W("Document.Pages.Numbering.Text.LineWidth");
inline constexpr WStringView kKeyDocumentPagesNumberingTextColor =
    W("Document.Pages.Numbering.Text.Color");
inline constexpr WStringView kKeyDocumentPagesNumberingTextSize =
    W("Document.Pages.Numbering.Text.Size");
inline constexpr WStringView kKeyDocumentPagesNumberingTextScale =
    W("Document.Pages.Numbering.Text.Scale");
inline constexpr WStringView kKeyDocumentPagesNumberingFontName =
    W("Document.Pages.Numbering.Font.Name");
inline constexpr WStringView kKeyDocumentPagesNumberingFontWeight =
    W("Document.Pages.Numbering.Font.Weight");
inline constexpr WStringView kKeyDocumentPagesNumberingFontItalic =
    W("Document.Pages.Numbering.Font.Italic");
inline constexpr WStringView kKeyDocumentPagesNumberingOffsetsLeft =
    W("Document.Pages.Numbering.Offsets.Left");
inline constexpr WStringView kKeyDocumentPagesNumberingOffsetsRight =
    W("Document.Pages.Numbering.Offsets.Right");
inline constexpr WStringView kKeyDocumentPagesNumberingOffsetsTop =
    W("Document.Pages.Numbering.Offsets.Top");
inline constexpr WStringView kKeyDocumentPagesNumberingOffsetsBottom =
    W("Document.Pages.Numbering.Offsets.Bottom");
inline constexpr WStringView kKeyDocumentPagesNumberingOffsetsCenter =
    W("Document.Pages.Numbering.Offsets.Center");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserEnable =
    W("Document.Pages.Numbering.Eraser.Enable");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserColor =
    W("Document.Pages.Numbering.Eraser.Color");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserPlaceMode =
    W("Document.Pages.Numbering.Eraser.PlaceMode");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceLeft =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Left");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceRight =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Right");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceTop =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Top");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceBottom =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Bottom");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceWidth =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Width");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserAutoPlaceHeight =
    W("Document.Pages.Numbering.Eraser.AutoPlace.Height");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserExactlyPlaceLeft =
    W("Document.Pages.Numbering.Eraser.ExactlyPlace.Left");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserExactlyPlaceTop =
    W("Document.Pages.Numbering.Eraser.ExactlyPlace.Top");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserExactlyPlaceWidth =
    W("Document.Pages.Numbering.Eraser.ExactlyPlace.Width");
inline constexpr WStringView kKeyDocumentPagesNumberingEraserExactlyPlaceHeight =
    W("Document.Pages.Numbering.Eraser.ExactlyPlace.Height");

inline constexpr WStringView kKeyDocumentWatermarksEnable = W("Document.Watermarks.Enable");
inline constexpr WStringView kKeyDocumentWatermarksMode = W("Document.Watermarks.Mode");

inline constexpr WStringView kKeyDocumentWatermarks = W("Document.Watermarks");

inline constexpr WStringView kKeyDocumentWatermarkType = W("Document.Watermark.Type");
inline constexpr WStringView kKeyDocumentWatermarkAlignV = W("Document.Watermark.AlignV");
inline constexpr WStringView kKeyDocumentWatermarkAlignH = W("Document.Watermark.AlignH");
inline constexpr WStringView kKeyDocumentWatermarkIndentV = W("Document.Watermark.IndentV");
inline constexpr WStringView kKeyDocumentWatermarkIndentH = W("Document.Watermark.IndentH");
inline constexpr WStringView kKeyDocumentWatermarkAngle = W("Document.Watermark.Angle");
inline constexpr WStringView kKeyDocumentWatermarkOpacity = W("Document.Watermark.Opacity");
inline constexpr WStringView kKeyDocumentWatermarkOrder = W("Document.Watermark.Order");
inline constexpr WStringView kKeyDocumentWatermarkTextSize = W("Document.Watermark.Text.Size");
inline constexpr WStringView kKeyDocumentWatermarkTextLineWidth =
    W("Document.Watermark.Text.LineWidth");
inline constexpr WStringView kKeyDocumentWatermarkTextWordSpace =
    W("Document.Watermark.Text.WordSpace");
inline constexpr WStringView kKeyDocumentWatermarkTextCharSpace =
    W("Document.Watermark.Text.CharSpace");
inline constexpr WStringView kKeyDocumentWatermarkTextRenderingMode =
    W("Document.Watermark.Text.RenderingMode");
inline constexpr WStringView kKeyDocumentWatermarkTextColor = W("Document.Watermark.Text.Color");
inline constexpr WStringView kKeyDocumentWatermarkTextScale = W("Document.Watermark.Text.Scale");
inline constexpr WStringView kKeyDocumentWatermarkText = W("Document.Watermark.Text");
inline constexpr WStringView kKeyDocumentWatermarkFontName = W("Document.Watermark.Font.Name");
inline constexpr WStringView kKeyDocumentWatermarkFontWeight = W("Document.Watermark.Font.Weight");
inline constexpr WStringView kKeyDocumentWatermarkFontItalic = W("Document.Watermark.Font.Italic");
inline constexpr WStringView kKeyDocumentWatermarkImageWidth = W("Document.Watermark.Image.Width");
inline constexpr WStringView kKeyDocumentWatermarkImageHeight =
    W("Document.Watermark.Image.Height");
inline constexpr WStringView kKeyDocumentWatermarkImageKeepAspect =
    W("Document.Watermark.Image.KeepAspect");
inline constexpr WStringView kKeyDocumentWatermarkImageTransparentColor =
    W("Document.Watermark.Image.TransparentColor");
inline constexpr WStringView kKeyDocumentWatermarkImageFileName =
    W("Document.Watermark.Image.FileName");
inline constexpr WStringView kKeyDocumentWatermarkPageFileName =
    W("Document.Watermark.Page.FileName");
inline constexpr WStringView kKeyDocumentWatermarkPageNumber = W("Document.Watermark.Page.Number");
inline constexpr WStringView kKeyDocumentWatermarkPageKeepAspect =
    W("Document.Watermark.Page.KeepAspect");

inline constexpr WStringView kKeyApplicationGlobalsWatermarks = W("Application.Globals.Watermarks");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignType =
    W("Application.Globals.DigitalSign.Type");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignSystemCertHash =
    W("Application.Globals.DigitalSign.System.CertHash");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignPersonalFileName =
    W("Application.Globals.DigitalSign.Personal.FileName");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignPersonalPassword =
    W("Application.Globals.DigitalSign.Personal.Password");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignPersonalCertHash =
    W("Application.Globals.DigitalSign.Personal.CertHash");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignPageNumber =
    W("Application.Globals.DigitalSign.PageNumber");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignLeft =
    W("Application.Globals.DigitalSign.Left");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignTop =
    W("Application.Globals.DigitalSign.Top");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignWidth =
    W("Application.Globals.DigitalSign.Width");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignHeight =
    W("Application.Globals.DigitalSign.Height");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignGraphicMode =
    W("Application.Globals.DigitalSign.Graphic.Mode");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignGraphicFileName =
    W("Application.Globals.DigitalSign.Graphic.FileName");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowName =
    W("Application.Globals.DigitalSign.ShowName");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowReason =
    W("Application.Globals.DigitalSign.ShowReason");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowDate =
    W("Application.Globals.DigitalSign.ShowDate");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowDName =
    W("Application.Globals.DigitalSign.ShowDName");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowLocation =
    W("Application.Globals.DigitalSign.ShowLocation");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignShowLabels =
    W("Application.Globals.DigitalSign.ShowLabels");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignReason =
    W("Application.Globals.DigitalSign.Reason");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignLocation =
    W("Application.Globals.DigitalSign.Location");
inline constexpr WStringView kKeyApplicationGlobalsDigitalSignContactInfo =
    W("Application.Globals.DigitalSign.ContactInfo");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingPosition =
    W("Application.Globals.Pages.Numbering.Position");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingAlign =
    W("Application.Globals.Pages.Numbering.Align");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingStartAt =
    W("Application.Globals.Pages.Numbering.StartAt");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingShowOnFirst =
    W("Application.Globals.Pages.Numbering.ShowOnFirst");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingRangesKind =
    W("Application.Globals.Pages.Numbering.Ranges.Kind");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingRangesExactlyText =
    W("Application.Globals.Pages.Numbering.Ranges.ExactlyText");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingText =
    W("Application.Globals.Pages.Numbering.Text");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextCharSpace =
    W("Application.Globals.Pages.Numbering.Text.CharSpace");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextWordSpace =
    W("Application.Globals.Pages.Numbering.Text.WordSpace");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextRenderingMode =
    W("Application.Globals.Pages.Numbering.Text.RenderingMode");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextLineWidth =
    W("Application.Globals.Pages.Numbering.Text.LineWidth");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextColor =
    W("Application.Globals.Pages.Numbering.Text.Color");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextSize =
    W("Application.Globals.Pages.Numbering.Text.Size");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingTextScale =
    W("Application.Globals.Pages.Numbering.Text.Scale");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingFontName =
    W("Application.Globals.Pages.Numbering.Font.Name");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingFontWeight =
    W("Application.Globals.Pages.Numbering.Font.Weight");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingFontItalic =
    W("Application.Globals.Pages.Numbering.Font.Italic");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingOffsetsLeft =
    W("Application.Globals.Pages.Numbering.Offsets.Left");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingOffsetsRight =
    W("Application.Globals.Pages.Numbering.Offsets.Right");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingOffsetsTop =
    W("Application.Globals.Pages.Numbering.Offsets.Top");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingOffsetsBottom =
    W("Application.Globals.Pages.Numbering.Offsets.Bottom");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingOffsetsCenter =
    W("Application.Globals.Pages.Numbering.Offsets.Center");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserEnable =
    W("Application.Globals.Pages.Numbering.Eraser.Enable");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserColor =
    W("Application.Globals.Pages.Numbering.Eraser.Color");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserPlaceMode =
    W("Application.Globals.Pages.Numbering.Eraser.PlaceMode");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceLeft =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Left");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceRight =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Right");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceTop =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Top");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceBottom =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Bottom");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceWidth =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Width");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserAutoPlaceHeight =
    W("Application.Globals.Pages.Numbering.Eraser.AutoPlace.Height");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceLeft =
    W("Application.Globals.Pages.Numbering.Eraser.ExactlyPlace.Left");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceTop =
    W("Application.Globals.Pages.Numbering.Eraser.ExactlyPlace.Top");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceWidth =
    W("Application.Globals.Pages.Numbering.Eraser.ExactlyPlace.Width");
inline constexpr WStringView kKeyApplicationGlobalsPagesNumberingEraserExactlyPlaceHeight =
    W("Application.Globals.Pages.Numbering.Eraser.ExactlyPlace.Height");

inline constexpr WStringView kKeyApplicationLocalizationCurrentLanguage =
    W("Application.Localization.CurrentLanguage");
inline constexpr WStringView kKeyApplicationLocalizationLanguagesPath =
    W("Application.Localization.LanguagesPath");
inline constexpr WStringView kKeyApplicationLocalizationLibraryPath =
    W("Application.Localization.LibraryPath");

inline constexpr WStringView kKeyApplicationHelpFileName = W("Application.Help.FileName");

inline constexpr WStringView kKeyApplicationInterfaceFrameBounds =
    W("Application.Interface.Frame.Bounds");
inline constexpr WStringView kKeyApplicationInterfaceFrameMaximized =
    W("Application.Interface.Frame.Maximized");

inline constexpr WStringView kKeyApplicationScanner = W("Application.Scanner");
